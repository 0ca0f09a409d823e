#pragma once
// Layout groups place the active children of their object in a row or a
// column: toolboxes, lists in scroll views, option lists. A child's size along
// the group's axis is its current size, or its LayoutElement's preferred size
// when it has one; with `controlChildSize` on an axis the group also sets the
// child's size on that axis, and `expandChildren` shares the free space of the
// main axis (or fills the cross axis). Children are anchored to the group's
// top-left corner. The group lays out every late frame and on `Layout()`.
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

// Per-child overrides read by layout groups.
class LayoutElement : public Named<LayoutElement> {
 public:
  bool ignoreLayout = false;  // the group leaves this child alone
  float preferredWidth = -1;  // -1: the child's current width
  float preferredHeight = -1;
  // Shares of the free space when the group expands children (0: none).
  float flexibleWidth = 1;
  float flexibleHeight = 1;
};

// Where the children sit when they do not fill the group.
enum class LayoutAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

struct LayoutPadding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class LinearLayoutGroup : public Named<LinearLayoutGroup> {
 public:
  LayoutPadding padding;
  float spacing = 0;
  LayoutAlignment childAlignment = LayoutAlignment::UpperLeft;
  // Per axis (x, y): whether the group sets the children's size.
  bool controlChildWidth = false;
  bool controlChildHeight = false;
  // Per axis: with control, share free space along the main axis by the
  // children's flexible shares, or fill the cross axis.
  bool expandChildWidth = false;
  bool expandChildHeight = false;
  // Children from last to first.
  bool reverseOrder = false;
  // Resizes the group's own rectangle along the main axis to hold its children
  // (a scroll view's content); the pivot edge stays where it is.
  bool fitToContent = false;

  // Places the children now.
  void Layout();
  // Children extent plus padding along the main axis, from the last layout.
  float contentLength() const { return contentLength_; }

  void OnEnabled() override { Layout(); }
  void OnLateFrame(float) override { Layout(); }

 protected:
  explicit LinearLayoutGroup(int axis) : axis_(axis) {}

 private:
  int axis_;  // 0: a row (left to right), 1: a column (top to bottom)
  float contentLength_ = 0;
};

class VerticalLayoutGroup : public Named<VerticalLayoutGroup, LinearLayoutGroup> {
 public:
  VerticalLayoutGroup() : Named<VerticalLayoutGroup, LinearLayoutGroup>(1) {}
};

class HorizontalLayoutGroup : public Named<HorizontalLayoutGroup, LinearLayoutGroup> {
 public:
  HorizontalLayoutGroup() : Named<HorizontalLayoutGroup, LinearLayoutGroup>(0) {}
};

}  // namespace engine
