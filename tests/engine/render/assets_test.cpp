// Loading pictures (PNG, SVG at the size drawn), text and screenshots.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_internal.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/text.h"

using namespace engine;

namespace {

// A red disc on a transparent 100 x 50 canvas, centred in the left half.
const char* kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50" viewBox="0 0 100 50">
<circle cx="25" cy="25" r="20" fill="#ff0000"/></svg>)";

// The folder is one per process, shared by the tests that call this. Each of them removes the
// whole folder at its end, and the next call creates it again.
std::string TempDir() {
  auto dir = std::filesystem::temp_directory_path() / ("render_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir.string();
}

TEST(SpriteCacheTest, SvgIsRasterisedAtTheSizeDrawn) {
  SpriteCache cache;
  cache.AddSource("art/disc.svg", kSvg);
  auto natural = cache.LoadTexture("art/disc.svg");
  ASSERT_TRUE(natural);
  EXPECT_EQ(natural->size(), glm::ivec2(100, 50));

  auto small = cache.LoadTextureForSize("art/disc.svg", 60);
  auto big = cache.LoadTextureForSize("art/disc.svg", 400);
  ASSERT_TRUE(small && big);
  // SizeBucket rounds a width up to a shared step, so nearby sizes reuse one raster. For 60 the
  // step must be at least 60 and below 72, less than a fifth too large.
  int smallBucket = SpriteCache::SizeBucket(60), bigBucket = SpriteCache::SizeBucket(400);
  EXPECT_GE(smallBucket, 60);
  EXPECT_LT(smallBucket, 72);
  EXPECT_EQ(small->width(), smallBucket);
  // The picture is twice as wide as high, and an odd width rounds the height up: 61 gives 31, 60
  // gives 30.
  EXPECT_EQ(small->height(), (smallBucket + 1) / 2);
  EXPECT_EQ(big->width(), bigBucket);
  // Same picture at both sizes: the disc's centre red, the right half clear.
  for (auto& t : {small, big}) {
    // A quarter across and half up is the disc's centre at any scale (25 of 100, 25 of 50); three
    // quarters across lies in the empty half.
    int w = t->width(), h = t->height();
    EXPECT_EQ(t->GetPixel(w / 4, h / 2), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(t->GetPixel(w * 3 / 4, h / 2).a, 0);
  }
  // The big one has far more edge detail: count red pixels, proportional to area.
  auto count = [](const Texture& t) {
    // Alpha above 128 counts an edge pixel when the disc covers more than about half of it, so the
    // errors along the rim roughly cancel out.
    int n = 0;
    for (int y = 0; y < t.height(); ++y)
      for (int x = 0; x < t.width(); ++x) n += t.GetPixel(x, y).a > 128;
    return n;
  };
  double ratio = double(count(*big)) / count(*small);
  double area = double(big->width()) * big->height() / (double(small->width()) * small->height());
  // Both discs cover the same share of their canvas, so the pixel ratio divided by the area ratio
  // is about 1. The 8 percent allows for the coarse rim of the small one.
  EXPECT_NEAR(ratio / area, 1.0, 0.08);

  // Sizes within one bucket share a texture; no new decode.
  int decodes = cache.decodeCount();
  EXPECT_EQ(cache.LoadTextureForSize("art/disc.svg", smallBucket - 1), small);
  EXPECT_EQ(cache.decodeCount(), decodes);
}

// An SVG at its declared size is rasterised only when its pixels are first
// needed, and then shows what an eager decode shows.
TEST(SpriteCacheTest, SvgAtItsOwnSizeIsRasterisedWhenItsPixelsAreNeeded) {
  SpriteCache cache;
  cache.AddSource("art/disc.svg", kSvg);
  // Column 20 of row 10 lies inside the disc, about 15 from its centre with a radius of 20.
  const Rgba8 eager = DecodePicture(kSvg, "disc.svg")->pixels().row(10)[20];
  // Each way in makes the pixels: reading one, reading them whole, editing one.
  const std::vector<std::function<void(Texture&)>> ways = {
      [](Texture& x) {
        EXPECT_EQ(x.GetPixel(25, 25), (Rgba8{255, 0, 0, 255}));
      },
      [](Texture& x) { EXPECT_EQ(x.ReadPixels().at(25, 25).r, 255); },
      [](Texture& x) {
        // The edit is in a corner far from the pixels compared below, so those must still match
        // the eager decode.
        x.SetPixel(0, 0, {1, 2, 3, 4});
      },
      [](Texture& x) { EXPECT_EQ(x.pixels().width(), 100); },
  };
  for (const auto& touch : ways) {
    // Dropping the cached textures makes each way start from one without pixels; otherwise the
    // second would get the texture the first had filled. The added source survives the clearing.
    cache.Clear();
    auto fresh = cache.LoadTexture("art/disc.svg");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->size(), glm::ivec2(100, 50));
    // Reading the size just above must not have made the pixels.
    ASSERT_FALSE(fresh->pixelsMade());
    touch(*fresh);
    // This has to come before the GetPixel below, which would make the pixels by itself.
    EXPECT_TRUE(fresh->pixelsMade());
    EXPECT_EQ(fresh->GetPixel(25, 25), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(fresh->pixels().row(10)[20], eager) << "the same picture as decoded at once";
  }
}

// Accepted are either kind of quote, a px suffix and a zero fraction such as 12.0. Refused are a
// missing side, fractions, percentages, other units, zero and other elements. The stroke-width
// attribute must not be taken for width.
TEST(SpriteCacheTest, DeclaredSvgSizesAreWholePixelCountsOnTheRootElement) {
  const std::vector<std::pair<std::string, std::optional<glm::ivec2>>> cases = {
      {kSvg, glm::ivec2(100, 50)},
      {R"(<?xml version="1.0"?><svg width='24px' height="12.0" stroke-width="3">)", glm::ivec2(24, 12)},
      {R"(<svg viewBox="0 0 10 10" height="10">)", std::nullopt},
      {R"(<svg width="10.5" height="10">)", std::nullopt},
      {R"(<svg width="50%" height="10">)", std::nullopt},
      {R"(<svg width="10mm" height="10mm">)", std::nullopt},
      {R"(<svg width="0" height="10">)", std::nullopt},
      {R"(<svgx width="10" height="10">)", std::nullopt},
      {"not a picture", std::nullopt},
  };
  for (const auto& [text, size] : cases) EXPECT_EQ(SvgDeclaredSize(text), size) << text;
}

// The pictures the game ships rasterise at the size they declare, so
// deferring the rasterising changes no size (one picture of each size).
TEST(SpriteCacheTest, ShippedSvgsRasteriseAtTheirDeclaredSize) {
  int checked = 0;
  std::set<std::pair<int, int>> seen;
  for (const auto& e : std::filesystem::recursive_directory_iterator(std::string(DENTIST_SOURCE_DIR) + "/assets")) {
    if (!e.is_regular_file() || !IsSvgPath(e.path().string())) continue;
    std::optional<std::string> bytes = ReadFile(e.path().string());
    ASSERT_TRUE(bytes) << e.path();
    std::optional<glm::ivec2> declared = SvgDeclaredSize(*bytes);
    // insert reports false for a size already seen, so only the first picture of each declared
    // size is decoded. Pictures that declare no usable size are passed over.
    if (!declared || !seen.insert({declared->x, declared->y}).second) continue;
    auto decoded = DecodePicture(*bytes, e.path().string(), 0, 0);
    ASSERT_TRUE(decoded) << e.path();
    EXPECT_EQ(decoded->size(), *declared) << e.path();
    ++checked;
  }
  // Without this lower bound an empty or wrong folder would pass, having checked nothing.
  EXPECT_GT(checked, 50);
}

TEST(SpriteCacheTest, VectorSpritesPickTheirTextureByDrawnSize) {
  // The shared cache outlives the test, so the source goes in under a name of its own.
  auto& cache = SpriteCache::Shared();
  cache.AddSource("test/sprite_disc.svg", kSvg);
  auto sprite = cache.LoadSprite("test/sprite_disc.svg", {.pivot = {0, 0}});
  ASSERT_TRUE(sprite);
  EXPECT_TRUE(sprite->vector);
  EXPECT_EQ(sprite->size, glm::vec2(100, 50));
  EXPECT_EQ(sprite->pivot, glm::vec2(0, 0));
  auto t = sprite->TextureFor({300, 150});
  EXPECT_EQ(t->width(), SpriteCache::SizeBucket(300));
  // A drawn size of zero falls back to the texture at the picture's natural size.
  EXPECT_EQ(sprite->TextureFor({0, 0}), sprite->texture);
}

TEST(SpriteCacheTest, PngFilesLoadOnceAndFailuresAreLoggedOnce) {
  std::string dir = TempDir();
  PixelBuffer px(4, 2, {0, 0, 255, 255});
  px.at(0, 0) = {255, 0, 0, 255};  // bottom-left red
  // The surface borrows px's memory instead of copying it, so px must live until the surface is
  // freed.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), 4, 2, 32, px.pitchBytes(), SDL_PIXELFORMAT_RGBA32);
  ASSERT_EQ(IMG_SavePNG(s, (dir + "/pic.png").c_str()), 0);
  SDL_FreeSurface(s);

  SpriteCache cache;
  cache.AddSearchFolder(dir);
  auto t = cache.LoadTexture("pic.png");
  ASSERT_TRUE(t);
  // One red pixel in a corner shows up a vertical flip: the red would then be read at (0, 1).
  EXPECT_EQ(t->GetPixel(0, 0), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(t->GetPixel(0, 1), (Rgba8{0, 0, 255, 255}));
  EXPECT_EQ(cache.LoadTextureForSize("pic.png", 500), t);  // pictures do not rescale
  EXPECT_EQ(cache.decodeCount(), 1);

  // Clearing first keeps messages of earlier tests out of the count below.
  Log::Clear();
  EXPECT_EQ(cache.LoadSprite("missing.png"), nullptr);
  // The second miss returns null again but must add no second log line, so the failure itself is
  // remembered.
  EXPECT_EQ(cache.LoadSprite("missing.png"), nullptr);
  EXPECT_EQ(Log::Count("Picture not found: missing.png"), 1);
  cache.AddSource("broken.png", "not a picture");
  EXPECT_EQ(cache.LoadTexture("broken.png"), nullptr);
  EXPECT_TRUE(Log::Contains("Cannot decode picture broken.png"));
  std::filesystem::remove_all(dir);
}

// Counts pixels with alpha above 100, leaving out the faint fringe of antialiasing. The image must
// have a texture, which empty text lacks.
int InkPixels(const TextImage& img) {
  int n = 0;
  const PixelBuffer& px = img.texture->pixels();
  for (int y = 0; y < px.height(); ++y)
    for (int x = 0; x < px.width(); ++x) n += px.at(x, y).a > 100;
  return n;
}

TEST(TextTest, KoreanAndEnglishRenderInk) {
  TextStyle style;
  style.pixelSize = 40;
  for (const char* s : {"치과에 온 걸 환영해요", "Welcome to the dentist"}) {
    auto img = RenderText(s, style);
    ASSERT_TRUE(img->texture) << s;
    EXPECT_GT(img->size.x, 200) << s;
    EXPECT_GE(img->size.y, 40) << s;
    EXPECT_GT(InkPixels(*img), 500) << s;
    EXPECT_EQ(img->texture->GetPixel(0, 0).r, 255);  // white ink, tinted when drawn
  }
  // A character the font lacks would draw a box or nothing; a Hangul syllable
  // alone must draw real strokes.
  EXPECT_GT(InkPixels(*RenderText("한", style)), 100);
  // Empty text still gives an image to dereference; only its texture is null.
  EXPECT_EQ(RenderText("", style)->texture, nullptr);
}

TEST(TextTest, WrapsAlignsAndCaches) {
  TextStyle style;
  style.pixelSize = 24;
  style.wrapWidth = 150;
  auto lines = WrapText("the quick brown fox jumps over the lazy dog", style);
  ASSERT_GE(lines.size(), 2u);
  // Measured with a style that has no wrap width, so the line's real width is compared with 150.
  for (auto& l : lines) EXPECT_LE(MeasureText(l, {.pixelSize = 24}).x, 150) << l;
  // A word wider than the line breaks between characters (Korean without spaces).
  auto korean = WrapText("가나다라마바사아자차카타파하가나다라마바사", style);
  EXPECT_GE(korean.size(), 2u);
  EXPECT_EQ(WrapText("a\nb", {}).size(), 2u);

  style.align = TextAlign::Right;
  auto img = RenderText("long first line\nshort", style);
  ASSERT_EQ(img->lines.size(), 2u);
  EXPECT_EQ(MeasureText("long first line\nshort", style), img->size);
  // The short line hugs the right edge: its bottom-left area is empty.
  const PixelBuffer& px = img->texture->pixels();
  // Rows count up from the bottom, so half a line height covers the lower part of the last line,
  // the short one. Here any alpha above 0 counts, as even a faint pixel would mean the line is not
  // at the right.
  int leftInk = 0;
  for (int y = 0; y < img->lineHeight / 2; ++y)
    for (int x = 0; x < img->size.x / 3; ++x) leftInk += px.at(x, y).a > 0;
  EXPECT_EQ(leftInk, 0);

  int rasters = TextRasterCount();
  // The cache must hand back the very same image, and the unchanged raster count shows that
  // nothing was drawn on the way.
  EXPECT_EQ(RenderText("long first line\nshort", style), img);
  EXPECT_EQ(TextRasterCount(), rasters);
  Log::Clear();
  EXPECT_EQ(RenderText("x", {.fontPath = "/nonexistent/font.ttf"})->texture, nullptr);
  EXPECT_TRUE(Log::Contains("cannot open font"));
}

TEST(ScreenshotTest, PngHoldsExactlyWhatWasDrawn) {
  auto r = Renderer::CreateOffscreen(64, 48);
  r->Clear({0, 0, 0, 1});
  DrawList list;
  list.AddColorRect({0, 0}, {16, 16}, {1, 0, 0, 1});    // bottom-left
  list.AddColorRect({48, 32}, {16, 16}, {0, 0, 1, 1});  // top-right
  auto text = RenderText("Aa", {.pixelSize = 20});
  list.AddRect(text->texture, {20, 10}, glm::vec2(text->size), {0, 1, 0, 1});
  r->Execute(list);
  std::string dir = TempDir();
  std::string path = dir + "/shots/frame.png";
  ASSERT_TRUE(r->SaveScreenshot(path));
  SDL_Surface* s = IMG_Load(path.c_str());
  ASSERT_NE(s, nullptr);
  PixelBuffer file;
  ASSERT_TRUE(render_detail::SurfaceToPixels(s, file));
  SDL_FreeSurface(s);
  PixelBuffer drawn = r->ReadPixels();
  // Checked before the loop, so that its reads stay inside both buffers.
  ASSERT_EQ(file.width(), 64);
  ASSERT_EQ(file.height(), 48);
  EXPECT_EQ(file.at(4, 4), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(file.at(60, 44), (Rgba8{0, 0, 255, 255}));
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(file.at(x, y), drawn.at(x, y)) << x << "," << y;
  // No temporary file may be left beside the finished picture.
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  std::filesystem::remove_all(dir);
}

}  // namespace
