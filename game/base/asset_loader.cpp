/*
 * Turns a key into a live object, a data record or a download, and hands back an operation the
 * caller can wait on. Object and record requests first ask the installed store whether it has the
 * key; if so, a completion callback finishes the operation, otherwise the key is resolved to a
 * built-in path and the operation is done before the call returns. Downloads have no built-in side
 * and need a store. The store pointer and folder list are shared by all calls, so set them before
 * the first request that depends on them.
 */
#include "game/base/asset_loader.h"

#include "engine/core/log.h"
#include "engine/prefab/prefab.h"
#include "engine/resources/resources.h"
#include "engine/ui/picture_warmer.h"

namespace game {
namespace {

// Process-wide loader state. The store is not owned, so it must stay alive for as long as it is
// installed here.
struct State {
  engine::ContentStore* store = nullptr;
  std::vector<std::string> folders = {"pages", "scenes"};
};

State& S() {
  static State s;
  return s;
}

// Repeats State's initial list so ResetForTests can restore it; change both together.
const std::vector<std::string> kDefaultFolders = {"pages", "scenes"};

// Builds a prefab document that came from the store.
engine::SceneObject* InstantiateText(const std::string& text, const engine::ContentLocation& where,
                                     engine::SceneObject* parent) {
  // The source name handed to the parser: group "ui" and asset "LoadingPage" give
  // "ui:LoadingPage".
  const std::string file = where.group + ":" + where.asset;
  auto prefab = engine::Prefab::Parse(text, file, where.key);
  if (!prefab) {
    engine::Log::Error("Content \"" + where.key + "\" is not a valid prefab:\n" + prefab.error().message());
    return nullptr;
  }
  return prefab.value()->Instantiate(parent);
}

}  // namespace

float DownloadOperation::Progress() const {
  if (succeeded()) return 1.f;
  return download ? download->Progress() : 0.f;
}

void AssetLoader::SetStore(engine::ContentStore* store) {
  S().store = store;
  // Lets the store turn prefab text into objects. Passing nullptr only clears the pointer; the
  // earlier store keeps its instantiator.
  if (store) store->SetInstantiator(&InstantiateText);
}

engine::ContentStore* AssetLoader::store() { return S().store; }

void AssetLoader::SetBuiltInFolders(std::vector<std::string> folders) { S().folders = std::move(folders); }

const std::vector<std::string>& AssetLoader::builtInFolders() { return S().folders; }

void AssetLoader::ResetForTests() {
  S().store = nullptr;
  S().folders = kDefaultFolders;
}

std::optional<std::string> AssetLoader::BuiltInPath(const std::string& key, const char* kind) {
  for (const std::string& folder : S().folders) {
    // An empty folder name means the key itself, without a leading slash as in "/LoadingPage".
    std::string path = folder.empty() ? key : folder + "/" + key;
    if (engine::Resources::Exists(path, kind)) return path;
  }
  if (engine::Resources::Exists(key, kind)) return key;
  // A patient's controller "<name>Patient" lives in its own folder with its art.
  constexpr std::string_view kPatient = "Patient";
  // The strict size test keeps out the bare key "Patient", which would leave an empty folder name.
  // "elephantPatient" has 15 characters; taking off 7 leaves "elephant", so the path is
  // "patients/elephant/elephantPatient".
  if (key.size() > kPatient.size() && key.ends_with(kPatient)) {
    std::string path = "patients/" + key.substr(0, key.size() - kPatient.size()) + "/" + key;
    if (engine::Resources::Exists(path, kind)) return path;
  }
  return std::nullopt;
}

std::shared_ptr<InstantiateOperation> AssetLoader::InstantiateAsync(const std::string& key,
                                                                    engine::SceneObject* parent) {
  auto op = std::make_shared<InstantiateOperation>();
  // Once the store has the key it alone answers: a failure there fails the operation, with no
  // second try in the built-in resources.
  if (engine::ContentStore* store = S().store; store && store->HasKey(key)) {
    auto inner = store->InstantiateByKey(key, parent);
    engine::ContentInstantiation* raw = inner.get();
    // The callback owns op, so the operation survives a caller that drops it. It holds inner only
    // as a raw pointer, because owning inner from its own callback would form a reference cycle.
    inner->OnCompleted([op, raw, key](engine::ContentOperation& done) {
      if (done.succeeded()) {
        op->object_ = raw->object();
        engine::PictureWarmer::WarmLoaded(raw->object());
        op->Succeed();
      } else {
        engine::Log::Error("Couldn't instantiate \"" + key + "\": " + done.errorMessage());
        op->Fail(done.errorMessage());
      }
    });
    return op;
  }
  std::optional<std::string> path = BuiltInPath(key, engine::Prefab::kAssetType);
  if (!path) {
    engine::Log::Error("Couldn't instantiate \"" + key + "\": no such asset");
    op->Fail("no such asset");
    return op;
  }
  auto made = engine::InstantiatePrefab(*path, parent);
  if (!made) {
    engine::Log::Error("Couldn't instantiate \"" + key + "\":\n" + made.error().message());
    op->Fail(made.error().message());
    return op;
  }
  op->object_ = made.value();
  engine::PictureWarmer::WarmLoaded(made.value());
  op->Succeed();
  return op;
}

void AssetLoader::LoadRecordInto(const std::string& key, const std::type_info& type, RecordOperation& op,
                                 std::shared_ptr<RecordOperation> keep) {
  if (engine::ContentStore* store = S().store; store && store->HasKey(key)) {
    auto load = store->LoadAsset(key);
    op.content = load;
    // LoadAssetAsync passes the same operation as op and keep; keep is the owning handle the
    // callback needs after this call has returned.
    RecordOperation* target = keep.get();
    engine::ContentLoad* raw = load.get();
    // type can be captured by reference because the object typeid yields lives until the program
    // ends.
    load->OnCompleted([keep, target, raw, key, &type](engine::ContentOperation&) {
      engine::ContentLoad* load = raw;
      if (!load->succeeded()) {
        engine::Log::Error("Couldn't load \"" + key + "\": " + load->errorMessage());
        target->Fail(load->errorMessage());
        return;
      }
      const std::string file = load->location().group + ":" + load->location().asset;
      auto record = engine::ParseRecordDocument(load->bytes(), file, type);
      if (!record) {
        engine::Log::Error("Couldn't load \"" + key + "\":\n" + record.error().message());
        target->Fail(record.error().message());
        return;
      }
      target->record = record.value().ptr;
      target->Succeed();
    });
    return;
  }
  std::optional<std::string> path = BuiltInPath(key, "record");
  if (!path) {
    engine::Log::Error("Couldn't load \"" + key + "\": no such asset");
    op.Fail("no such asset");
    return;
  }
  std::string error;
  engine::AnyAsset asset = engine::Resources::LoadAny("record", *path, type, &error);
  if (!asset) {
    engine::Log::Error("Couldn't load \"" + key + "\":\n" + error);
    op.Fail(error);
    return;
  }
  op.record = asset.ptr;
  op.Succeed();
}

void AssetLoader::Release(const std::shared_ptr<RecordOperation>& op) {
  if (!op) return;
  // Only records loaded through the store have content to give back; for built-in ones this just
  // drops the reference.
  if (op->content && S().store) S().store->Release(op->content);
  op->content.reset();
  op->record.reset();
}

void AssetLoader::ReleaseInstance(engine::SceneObject* instance) {
  if (instance) instance->Destroy();
}

std::optional<uint64_t> AssetLoader::GetDownloadSize(const std::string& keyOrGroup) {
  if (engine::ContentStore* store = S().store) return store->DownloadSize(keyOrGroup);
  return uint64_t(0);
}

std::shared_ptr<DownloadOperation> AssetLoader::DownloadDependenciesAsync(const std::string& keyOrGroup) {
  auto op = std::make_shared<DownloadOperation>();
  engine::ContentStore* store = S().store;
  if (!store) {
    op->Fail("no content store");
    return op;
  }
  op->download = store->DownloadDependencies(keyOrGroup);
  std::weak_ptr<DownloadOperation> weak = op;
  // The operation owns the download, so a strong capture here would tie the two in a cycle. If the
  // caller drops the operation first, lock() gives nullptr and the result is ignored.
  op->download->OnCompleted([weak](engine::ContentOperation& done) {
    std::shared_ptr<DownloadOperation> target = weak.lock();
    if (!target) return;
    if (done.succeeded())
      target->Succeed();
    else
      target->Fail(done.errorMessage());
  });
  return op;
}

}  // namespace game
