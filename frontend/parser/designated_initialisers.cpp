// Designated initialisers. The designators of an element are kept, while
// the file is parsed, as a chain of nodes of their own (a C_array holding
// the index expression, a C_dot holding the member's name) in a table
// beside the element; they never enter the tree. Once the file is parsed
// the list is read against the declared type as C reads it: a designation
// moves the current position of the list it stands in (and, with more than
// one designator, into the sub-object it names), an element without one
// takes the next place, entering sub-aggregates whose braces are left out,
// and a later element for a place replaces the earlier one. The places
// are then written out as the positional, fully braced list.
#include "frontend/parser/designated_initialisers.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/messages.h"
#include "frontend/parser/checks.h"
#include "frontend/parser/initialiser_shapes.h"
#include "frontend/parser/parser_internal.h"
#include "frontend/parser/post_parse_internal.h"
#include "frontend/scanner/file_tree.h"

namespace {

// Each designated element and the first node of its designator chain.
std::unordered_map<ast::NodeId, ast::NodeId>& designations() {
  static std::unordered_map<ast::NodeId, ast::NodeId> table;
  return table;
}

}  // namespace

namespace trees {

ast::NodeId indexDesignator(ast::NodeId index, ast::NodeId last) {
  ast::NodeId node = src::createNodeHere(ast::C_array);
  makeFirstChild(node, index);
  if (last != 0) ast::setNode(node, 2, last);
  return node;
}

ast::NodeId memberDesignator(const char* name) {
  ast::NodeId node = src::createNodeHere(ast::C_dot);
  ast::setText(node, 1, name != nullptr ? name : "");
  return node;
}

ast::NodeId designatedInitializer(Chain designators, ast::NodeId element) {
  if (element != 0 && designators.first != 0) designations()[element] = designators.first;
  return element;
}

void forgetDesignations() { std::unordered_map<ast::NodeId, ast::NodeId>().swap(designations()); }

}  // namespace trees

namespace checks::pass {

namespace {

constexpr int kNotAMember = 28;              // "%s is not member of structure."
constexpr int kInvalidInitializer = 73;      // "invalid initializer."
constexpr int kElidedBracesRefused = 119;    // "braces omitted in the initializer of '%s' ..."
constexpr int kIndexOutOfBounds = 121;       // "array index in initializer of '%s' exceeds array bounds."
constexpr int kUnionMemberNotFirst = 127;    // "... union member '%s' other than the first ..."
constexpr int kRangeDesignator = 128;        // "a range designator ... has not been supported."
constexpr int kNonConstantIndex = 129;       // "nonconstant array index in initializer."

// The list is written out element by element: an index beyond this would
// make millions of nodes for the zeros before it. It is refused like an
// index past the array's end.
constexpr long kLargestDesignatedIndex = 1L << 20;

struct Aggregate;

// One place of an aggregate.
struct Place {
  ast::NodeId element = 0;           // an element set whole (an expression, or braces around a scalar)
  std::unique_ptr<Aggregate> inner;  // or a sub-aggregate set element by element
  std::vector<ast::NodeId> leading;  // comments and directives written before the element
};

struct Aggregate {
  Shape shape;
  std::vector<Shape> members;  // a structure's or union's, every one
  ast::NodeId list = 0;        // the brace list it was written as, or 0
  std::vector<Place> places;
  std::vector<ast::NodeId> trailing;  // comments after the last element

  explicit Aggregate(const Shape& s) : shape(s) {
    if (shape.dimensions.empty() && shape.base != Shape::kScalar && shape.base != Shape::kUnknown) {
      members = memberShapes(shape, true);
    }
  }
  bool isArray() const { return !shape.dimensions.empty(); }
  // How many places the elements without designation fill; -1 unbounded.
  long count() const {
    if (isArray()) return shape.dimensions.front();
    if (shape.base == Shape::kUnion) return members.empty() ? 0 : 1;
    return static_cast<long>(members.size());
  }
  Shape element(long index) const {
    if (isArray()) return elementOf(shape);
    if (index >= 0 && static_cast<std::size_t>(index) < members.size()) return members[static_cast<std::size_t>(index)];
    Shape unknown;
    unknown.base = Shape::kUnknown;
    return unknown;
  }
  Place& at(long index) {
    if (places.size() <= static_cast<std::size_t>(index)) places.resize(static_cast<std::size_t>(index) + 1);
    return places[static_cast<std::size_t>(index)];
  }
};

struct Position {
  Aggregate* aggregate;
  long index;
};

// An anonymous structure or union member (named while it was parsed).
bool anonymousMemberName(const char* name) {
  return std::string_view(name).rfind(kAnonymousMemberPrefix, 0) == 0;
}

// The path through anonymous members to the member called `name`,
// outermost first; false when there is none.
bool findMember(const std::vector<Shape>& members, const char* name, std::vector<long>& path) {
  for (std::size_t i = 0; i < members.size(); ++i) {
    const Shape& m = members[i];
    if (m.name == nullptr) continue;
    if (std::string_view(m.name) == name) {
      path.push_back(static_cast<long>(i));
      return true;
    }
    if (anonymousMemberName(m.name) && m.dimensions.empty() &&
        (m.base == Shape::kStructure || m.base == Shape::kUnion)) {
      path.push_back(static_cast<long>(i));
      if (findMember(memberShapes(m, true), name, path)) return true;
      path.pop_back();
    }
  }
  return false;
}

class Lowering {
 public:
  explicit Lowering(ast::NodeId declarator) : declarator_(declarator) {}

  // Reads a brace list as the initialiser of an aggregate of `shape`.
  std::unique_ptr<Aggregate> braced(ast::NodeId list, const Shape& shape) {
    auto top = std::make_unique<Aggregate>(shape);
    top->list = list;
    std::vector<ast::NodeId> children;
    for (ast::NodeId c = ast::down(list); c; c = ast::right(c)) children.push_back(c);
    // Every element is taken out and put back where it belongs; one that a
    // later element replaces stays out of the tree.
    for (ast::NodeId c : children) {
      ast::setUp(c, 0);
      trees::unlinkSiblings(c);
    }
    ast::setDown(list, 0);
    written_.push_back({list, children});
    std::vector<Position> current{{top.get(), 0}};
    std::vector<ast::NodeId> leading;
    for (ast::NodeId c : children) {
      if (failed) break;
      if (!isItem(c)) {
        leading.push_back(c);
        continue;
      }
      auto found = designations().find(c);
      if (found != designations().end()) {
        current.resize(1);
        if (!designate(current, found->second)) break;
      }
      place(current, c, leading);
      leading.clear();
      ++current.back().index;
    }
    top->trailing = std::move(leading);
    return top;
  }

  // The positional list of an aggregate; `position` lends its place in the
  // source to the lists and zeros made here.
  ast::NodeId write(Aggregate& aggregate, ast::NodeId position) {
    ast::NodeId list = aggregate.list;
    if (list == 0) {
      list = ast::createNode(ast::C_initializer_list);
      trees::copyPosition(list, position);
    }
    std::vector<ast::NodeId> children;
    for (std::size_t i = 0; i < aggregate.places.size(); ++i) {
      Place& place = aggregate.places[i];
      children.insert(children.end(), place.leading.begin(), place.leading.end());
      if (place.element != 0) {
        children.push_back(place.element);
      } else if (place.inner) {
        children.push_back(write(*place.inner, list));
      } else {
        children.push_back(zero(aggregate.element(static_cast<long>(i)), list));
      }
    }
    children.insert(children.end(), aggregate.trailing.begin(), aggregate.trailing.end());
    trees::relinkChildren(list, children);
    return list;
  }

  // Puts every list read back as it was written (the checks then see the
  // initialiser they would have seen without the lowering).
  void restore() {
    for (const auto& [list, children] : written_) trees::relinkChildren(list, children);
  }

  bool failed = false;
  bool entered = false;      // an element entered a sub-aggregate whose braces are left out
  bool unreadable = false;   // ... whose extent is not known
  bool ambiguous = false;    // an element whose meaning depends on its type

 private:
  // Moves the position to the place the designators name.
  bool designate(std::vector<Position>& current, ast::NodeId first) {
    std::vector<ast::NodeId> steps;
    for (ast::NodeId d = first; d; d = ast::right(d)) {
      if (ast::kind(d) == ast::C_array || ast::kind(d) == ast::C_dot) steps.push_back(d);
    }
    for (std::size_t s = 0; s < steps.size(); ++s) {
      ast::NodeId step = steps[s];
      std::vector<long> path;
      if (!resolve(*current.back().aggregate, step, path)) return fail();
      for (std::size_t p = 0; p < path.size(); ++p) {
        current.back().index = path[p];
        const bool last = s + 1 == steps.size() && p + 1 == path.size();
        if (last) break;
        Aggregate& aggregate = *current.back().aggregate;
        const Shape element = aggregate.element(path[p]);
        if (!isAggregate(element)) {
          raise(kInvalidInitializer, step);
          return fail();
        }
        Place& place = aggregate.at(path[p]);
        if (!place.inner) {
          place.inner = std::make_unique<Aggregate>(element);
          place.element = 0;
        }
        current.push_back({place.inner.get(), 0});
      }
    }
    return true;
  }

  // The place (through unnamed members, a path) one designator names in
  // `aggregate`.
  bool resolve(const Aggregate& aggregate, ast::NodeId step, std::vector<long>& path) {
    if (ast::kind(step) == ast::C_array) {
      if (!aggregate.isArray()) {
        raise(kInvalidInitializer, step);
        return false;
      }
      if (ast::getNode(step, 2) != 0) {
        raise(kRangeDesignator, step);
        return false;
      }
      int value = 0;
      if (evaluateConstant(ast::down(step), value) != 0) {
        raise(kNonConstantIndex, step);
        return false;
      }
      const long extent = aggregate.shape.dimensions.front();
      if (value < 0 || (extent >= 0 && value >= extent) || value > kLargestDesignatedIndex) {
        raise(kIndexOutOfBounds, step, orEmpty(ast::getText(declarator_, 3)));
        return false;
      }
      path.push_back(value);
      return true;
    }
    const char* name = orEmpty(ast::getText(step, 1));
    if (aggregate.isArray() || (aggregate.shape.base != Shape::kStructure && aggregate.shape.base != Shape::kUnion)) {
      raise(kInvalidInitializer, step);
      return false;
    }
    if (!findMember(aggregate.members, name, path)) {
      raise(kNotAMember, step, name);
      return false;
    }
    // A union's list can only set its first member: another one has no
    // positional spelling.
    const std::vector<Shape>* members = &aggregate.members;
    bool inUnion = aggregate.shape.base == Shape::kUnion;
    std::vector<Shape> inner;
    for (long index : path) {
      if (inUnion && index != 0) {
        raise(kUnionMemberNotFirst, step, name);
        return false;
      }
      const Shape& m = (*members)[static_cast<std::size_t>(index)];
      inUnion = m.base == Shape::kUnion && m.dimensions.empty();
      if (m.name != nullptr && anonymousMemberName(m.name)) {
        inner = memberShapes(m, true);
        members = &inner;
      }
    }
    return true;
  }

  // Sets the element at the current position, entering sub-aggregates
  // whose braces are left out; past the end of an entered sub-aggregate
  // the position moves on in the one around it.
  void place(std::vector<Position>& current, ast::NodeId element, std::vector<ast::NodeId>& leading) {
    for (;;) {
      Position& at = current.back();
      Aggregate& aggregate = *at.aggregate;
      const long count = aggregate.count();
      if (count >= 0 && at.index >= count && current.size() > 1) {
        current.pop_back();
        ++current.back().index;
        continue;
      }
      if (at.index > kLargestDesignatedIndex) {
        raise(kIndexOutOfBounds, element, orEmpty(ast::getText(declarator_, 3)));
        fail();
        return;
      }
      const Shape shape = aggregate.element(at.index);
      Place& place = aggregate.at(at.index);
      if (ast::kind(element) == ast::C_initializer_list) {
        if (isAggregate(shape)) {
          place.inner = braced(element, shape);
          place.element = 0;
        } else {
          place.element = element;
          place.inner.reset();
        }
      } else if (isAggregate(shape) && !takesWhole(shape, element, ambiguous)) {
        entered = true;
        std::unique_ptr<Aggregate> entering = std::make_unique<Aggregate>(shape);
        if (entering->count() < 0) unreadable = true;
        if (!place.inner) place.inner = std::move(entering);
        place.element = 0;
        if (unreadable) return;
        current.push_back({place.inner.get(), 0});
        continue;
      } else {
        place.element = element;
        place.inner.reset();
      }
      place.leading.insert(place.leading.end(), leading.begin(), leading.end());
      return;
    }
  }

  // The zero of a place no element sets.
  static ast::NodeId zero(const Shape& shape, ast::NodeId position) {
    ast::NodeId constant = ast::createNode(ast::C_constant);
    ast::setText(constant, 1, "0");
    ast::NodeId value = ast::createNode(ast::C_postfix_expression);
    ast::setNode(value, 1, constant);
    ast::NodeId element = ast::createNode(ast::C_initializer);
    trees::makeFirstChild(element, value);
    for (ast::NodeId n : {constant, value, element}) trees::copyPosition(n, position);
    if (!isAggregate(shape)) return element;
    ast::NodeId list = ast::createNode(ast::C_initializer_list);
    trees::copyPosition(list, position);
    trees::makeFirstChild(list, element);
    return list;
  }

  void raise(int message, ast::NodeId at, const char* text = nullptr) {
    if (text != nullptr) {
      msg::raiseMessage(message, fileOf(at), ast::line(at), text);
    } else {
      msg::raiseMessage(message, fileOf(at), ast::line(at));
    }
  }

  bool fail() {
    failed = true;
    return false;
  }

  ast::NodeId declarator_;
  std::vector<std::pair<ast::NodeId, std::vector<ast::NodeId>>> written_;
};

bool holdsDesignation(ast::NodeId list) {
  for (ast::NodeId c = ast::down(list); c; c = ast::right(c)) {
    if (designations().count(c) != 0) return true;
    if (ast::kind(c) == ast::C_initializer_list && holdsDesignation(c)) return true;
  }
  return false;
}

void forgetDesignationsIn(ast::NodeId list) {
  for (ast::NodeId c = ast::down(list); c; c = ast::right(c)) {
    designations().erase(c);
    if (ast::kind(c) == ast::C_initializer_list) forgetDesignationsIn(c);
  }
}

}  // namespace

void lowerDesignators(ast::NodeId declarator) {
  if (designations().empty()) return;
  ast::NodeId initializer = ast::getNode(declarator, 5);
  if (ast::kind(initializer) != ast::C_initializer_list || !holdsDesignation(initializer)) return;
  const Shape shape = shapeOfDeclarator(declarator);
  if (!isAggregate(shape)) {
    // A brace list for a scalar: the initialiser checks refuse it.
    forgetDesignationsIn(initializer);
    return;
  }
  Lowering lowering(declarator);
  std::unique_ptr<Aggregate> read = lowering.braced(initializer, shape);
  const bool refused = lowering.entered && (lowering.unreadable || lowering.ambiguous);
  if (lowering.failed || refused) {
    lowering.restore();
    forgetDesignationsIn(initializer);
    if (refused) {
      msg::raiseMessage(kElidedBracesRefused, fileOf(declarator), ast::line(declarator),
                        orEmpty(ast::getText(declarator, 3)));
    }
    return;
  }
  forgetDesignationsIn(initializer);
  lowering.write(*read, initializer);
}

}  // namespace checks::pass
