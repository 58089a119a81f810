// Initialisers written with some of their inner braces left out
// ('int m[2][2] = {1, 2, 3, 4};'): each element that is not a brace list
// but meets a sub-array or a structure starts filling that sub-aggregate in
// order, as C reads it. The list is rebuilt into the fully braced one
// ('{{1, 2}, {3, 4}}'), so that the checks and the translation see exactly
// the tree the braced spelling makes. An initialiser that needs no braces
// added keeps its tree.
#include <cstddef>
#include <vector>

#include "common/messages.h"
#include "frontend/parser/initialiser_shapes.h"
#include "frontend/parser/parser_internal.h"
#include "frontend/parser/post_parse_internal.h"

namespace checks::pass {

namespace {

// "braces omitted in the initializer of '%s' cannot be filled in."
constexpr int kElidedBracesRefused = 119;

// Rebuilds initializer lists against shapes. Run once to find out (no
// change to the tree), then, when braces are to be added and all of them
// could be, once more to rebuild.
class Filler {
 public:
  explicit Filler(bool rebuild) : rebuild_(rebuild) {}

  // A brace list initialising an aggregate of `shape`.
  void braced(ast::NodeId list, const Shape& shape) {
    std::vector<ast::NodeId> items;
    for (ast::NodeId c = ast::down(list); c; c = ast::right(c)) items.push_back(c);
    std::size_t next = 0;
    std::vector<ast::NodeId> children = fill(shape, items, next, true);
    if (rebuild_) trees::relinkChildren(list, children);
  }

  bool added = false;      // braces are to be added
  bool impossible = false;  // a sub-aggregate whose extent is not known
  bool ambiguous = false;   // an element whose meaning depends on its type

 private:
  // Fills an aggregate from items[next...]: a braced one takes every item
  // that is left (excess elements of an array are kept, as written, for
  // the checks to report), one without braces as many as it holds.
  std::vector<ast::NodeId> fill(const Shape& shape, const std::vector<ast::NodeId>& items, std::size_t& next,
                                bool isBraced) {
    std::vector<ast::NodeId> children;
    std::vector<Shape> members;
    const bool array = !shape.dimensions.empty();
    if (!array) members = memberShapes(shape);
    const long count = array ? shape.dimensions.front() : static_cast<long>(members.size());
    if (!isBraced && count < 0) {
      impossible = true;
      next = items.size();
      return children;
    }
    Shape arrayElement;
    if (array) arrayElement = elementOf(shape);
    long filled = 0;
    while (next < items.size() && (isBraced || filled < count)) {
      ast::NodeId item = items[next];
      if (!isItem(item)) {
        // Comments and directives stay where they stand among the elements.
        children.push_back(item);
        ++next;
        continue;
      }
      Shape unknown;
      unknown.base = Shape::kUnknown;
      const Shape& element = array ? arrayElement : (filled < count ? members[static_cast<std::size_t>(filled)]
                                                                     : unknown);
      ++filled;
      if (!isAggregate(element)) {
        if (element.base == Shape::kUnknown && ast::kind(item) == ast::C_initializer) ambiguous = true;
        children.push_back(item);
        ++next;
        continue;
      }
      if (ast::kind(item) == ast::C_initializer_list) {
        braced(item, element);
        children.push_back(item);
        ++next;
        continue;
      }
      if (takesWhole(element, item, ambiguous)) {
        children.push_back(item);
        ++next;
        continue;
      }
      // The element starts filling the sub-aggregate.
      added = true;
      const std::size_t start = next;
      std::vector<ast::NodeId> inner = fill(element, items, next, false);
      if (next == start) {
        impossible = true;  // nothing to fill (a dimension of 0)
        next = items.size();
        break;
      }
      if (rebuild_) {
        ast::NodeId list = ast::createNode(ast::C_initializer_list);
        ast::NodeId first = items[start];
        trees::copyPosition(list, first);
        trees::relinkChildren(list, inner);
        children.push_back(list);
      }
    }
    return children;
  }

  bool rebuild_;
};

}  // namespace

void fillElidedBraces(ast::NodeId declarator) {
  ast::NodeId initializer = ast::getNode(declarator, 5);
  if (ast::kind(initializer) != ast::C_initializer_list) return;
  const Shape shape = shapeOfDeclarator(declarator);
  if (!isAggregate(shape)) return;
  Filler probe(false);
  probe.braced(initializer, shape);
  if (!probe.added) return;
  if (probe.impossible || probe.ambiguous) {
    msg::raiseMessage(kElidedBracesRefused, fileOf(declarator), ast::line(declarator),
                      orEmpty(ast::getText(declarator, 3)));
    return;
  }
  Filler(true).braced(initializer, shape);
}

}  // namespace checks::pass
