/*
 * Lays children out with one set of steps for both axes: `a` is the group's main axis and `x` the
 * cross axis. The children that take part are gathered into items first, their sizes are settled
 * next, and positions come last because they depend on the final sizes. The scene is read afresh
 * on each call; only the content length is kept for callers.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/scene_object.h"

namespace engine {
namespace {

// Places `r` `inset` from the parent's left (axis 0) or top (axis 1) edge with
// `size` on that axis, writing only when something changes (every write marks
// the subtree's placement stale).
void Place(UiRect& r, int axis, float inset, float size) {
  // The anchored position runs from the anchor to the pivot with y pointing up, so insets from the
  // top come out negative: inset 10, size 40 and pivot.y 0.25 give -10 - 40 * 0.75 = -40.
  glm::vec2 pivot = r.pivot();
  float anchor = axis == 0 ? 0.f : 1.f;
  float pos = axis == 0 ? inset + size * pivot.x : -inset - size * (1 - pivot.y);
  auto near = [](float a, float b) { return std::abs(a - b) <= 1e-4f * std::max(1.f, std::abs(a)); };
  if (r.isRect() && r.anchorMin()[axis] == anchor && r.anchorMax()[axis] == anchor && near(r.sizeDelta()[axis], size) &&
      near(r.anchoredPosition()[axis], pos))
    return;
  r.SetInsetAndSizeFromParentEdge(axis == 0 ? RectEdge::Left : RectEdge::Top, inset, size);
}

// Relies on the enum listing three columns row by row: LowerCenter is 7, so column 1 and row 2,
// giving 0.5 across and 1 down.
float AlignmentOnAxis(LayoutAlignment a, int axis) {
  int i = int(a);
  int column = i % 3, row = i / 3;
  return (axis == 0 ? column : row) * 0.5f;
}

}  // namespace

void LinearLayoutGroup::Layout() {
  if (!object()) return;
  struct Item {
    UiRect* rect;
    glm::vec2 size;
    glm::vec2 flexible;
  };
  std::vector<Item> items;
  for (size_t i = 0; i < object()->childCount(); ++i) {
    SceneObject* c = object()->child(i);
    if (!c->activeSelf()) continue;
    const LayoutElement* le = c->Get<LayoutElement>();
    if (le && le->enabled() && le->ignoreLayout) continue;
    glm::vec2 size = c->rect().rect().size;
    glm::vec2 flexible(1);
    if (le && le->enabled()) {
      if (le->preferredWidth >= 0) size.x = le->preferredWidth;
      if (le->preferredHeight >= 0) size.y = le->preferredHeight;
      flexible = {std::max(0.f, le->flexibleWidth), std::max(0.f, le->flexibleHeight)};
    }
    items.push_back({&c->rect(), size, flexible});
  }
  if (reverseOrder) std::reverse(items.begin(), items.end());

  const int a = axis_, x = 1 - axis_;
  const bool control[2] = {controlChildWidth, controlChildHeight};
  const bool expand[2] = {expandChildWidth, expandChildHeight};
  const glm::vec2 padStart(padding.left, padding.top);  // from the left and top edges
  const glm::vec2 padSum(padding.left + padding.right, padding.top + padding.bottom);

  // The empty case is split off because size() - 1 would wrap round to a huge unsigned number.
  float gaps = items.empty() ? 0.f : spacing * float(items.size() - 1);
  float total = gaps;
  for (const Item& it : items) total += it.size[a];
  contentLength_ = total + padSum[a];
  UiRect& own = rect();
  // Has to come before `inner` is read, which depends on the new size.
  if (fitToContent && std::abs(own.rect().size[a] - contentLength_) > 1e-4f)
    own.SetSizeWithCurrentAnchors(a == 0 ? RectAxis::Horizontal : RectAxis::Vertical, contentLength_);
  glm::vec2 inner = own.rect().size - padSum;

  if (control[a] && expand[a]) {
    float free = inner[a] - total;
    float shares = 0;
    for (const Item& it : items) shares += it.flexible[a];
    // With 100 free and shares 1 and 3, the children gain 25 and 75. Overflowing children are not
    // shrunk, and zero shares must not reach the division.
    if (free > 0 && shares > 0) {
      for (Item& it : items) it.size[a] += free * it.flexible[a] / shares;
      total = inner[a];
    }
  }
  if (control[x])
    for (Item& it : items)
      if (expand[x]) it.size[x] = inner[x];

  // Overflow makes the leftover negative, so centred children stick out equally at both ends.
  float pos = padStart[a] + (inner[a] - total) * AlignmentOnAxis(childAlignment, a);
  for (Item& it : items) {
    Place(*it.rect, a, pos, it.size[a]);
    float cross = padStart[x] + (inner[x] - it.size[x]) * AlignmentOnAxis(childAlignment, x);
    Place(*it.rect, x, cross, it.size[x]);
    pos += it.size[a] + spacing;
  }
}

}  // namespace engine
