// The file table, the C_fileinfo/C_file top of the AST, and the stamping of
// every node the parser makes with the current file, line and column.
#include "frontend/scanner/file_tree.h"

#include <cstring>

#include <deque>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>

#include "common/memory.h"
#include "frontend/parser/parser_registers.h"
#include "frontend/scanner/comments.h"
#include "frontend/scanner/scanner.h"

namespace src {
namespace {

// One file met in the current source file. Rows live in a deque so that a
// row's name keeps its address while rows are added: currentFileName() hands
// that address out, and the index below is keyed by views of the names.
struct FileRow {
  std::string name;
  ast::NodeId node = 0;          // the file's C_fileinfo or C_file node
  ast::NodeId lastAppended = 0;  // the top-level item appended last, or 0
};

struct FileTable {
  std::deque<FileRow> rows;                          // numbered from 0
  std::unordered_map<std::string_view, int> byName;  // name -> row number
  int current = -1;                                  // -1: no row
};

FileTable table;
ast::NodeId sourceNode = 0;
int crlfFlag = 0;
NodeCreationHook creationHook = nullptr;

void clearTable() {
  table.byName.clear();
  table.rows.clear();
  table.current = -1;
}

// Adds a row; its number, or -1 when memory runs out (the table is then as
// it was).
int addRow(std::string_view name, ast::NodeId node) {
  try {
    table.rows.push_back(FileRow{std::string(name), node, 0});
  } catch (const std::bad_alloc&) {
    mem::reportMemoryFailure();
    return -1;
  }
  int number = static_cast<int>(table.rows.size()) - 1;
  try {
    table.byName.emplace(std::string_view(table.rows.back().name), number);
  } catch (const std::bad_alloc&) {
    table.rows.pop_back();
    mem::reportMemoryFailure();
    return -1;
  }
  return number;
}

int findRow(std::string_view name) {
  auto found = table.byName.find(name);
  return found == table.byName.end() ? -1 : found->second;
}

}  // namespace

void setNodeCreationHook(NodeCreationHook hook) { creationHook = hook; }

int startSourceFile(const char* sourceName, int modelType) {
  if (!sourceName) return -1;
  ast::NodeId node = ast::createNode(ast::C_fileinfo);
  if (node == 0) return -1;
  if (ast::setText(node, 1, sourceName) != 0 || ast::setInteger(node, 2, modelType) != 0) {
    ast::deleteNode(node);
    return -1;
  }
  // The first source file hangs below the root, every later one at the end
  // of the chain that starts with the first (the store remembers where that
  // chain ended, so this does not walk the earlier files).
  ast::NodeId root = ast::root();
  ast::NodeId first = ast::down(root);
  int hung = first == 0 ? ast::appendDown(root, node) : ast::appendRight(first, node);
  if (hung != 0) {
    ast::deleteNode(node);
    return -1;
  }
  sourceNode = node;
  clearTable();
  if (addRow(sourceName, node) != 0) return -1;
  table.current = 0;
  return 0;
}

int switchFile(const char* quotedName) {
  std::string name;
  if (quotedName) {
    try {
      name.reserve(std::char_traits<char>::length(quotedName));
    } catch (const std::bad_alloc&) {
      mem::reportMemoryFailure();
      return -1;
    }
    for (const char* p = quotedName; *p; ++p)
      if (*p != '"') name.push_back(*p);
  }
  parser::registers().lastNode = 0;

  int row = findRow(name);
  if (row >= 0) {
    table.current = row;
    return 0;
  }

  // A file entered for the first time: its C_file node goes below the file
  // that is current now. Without a source file there is nothing to hang it
  // on; the row alone then keeps the name for the positions of new nodes.
  ast::NodeId node = 0;
  if (table.current >= 0 && table.rows[static_cast<std::size_t>(table.current)].node != 0) {
    node = ast::createNode(ast::C_file);
    if (node == 0) return -1;
    if (ast::setText(node, 1, name.c_str()) != 0) {
      ast::deleteNode(node);
      return -1;
    }
  }
  int added = addRow(name, node);
  if (added < 0) {
    if (node) ast::deleteNode(node);
    return -1;
  }
  if (node) appendToCurrentFile(node);
  table.current = added;
  return 0;
}

const char* currentFileName() {
  if (table.current < 0) return "";
  return table.rows[static_cast<std::size_t>(table.current)].name.c_str();
}

ast::NodeId currentSourceNode() { return sourceNode; }

namespace {
// The pool's id of the current file name, remembered from the last node made
// here so that stamping a node does not intern the same name again. It is
// only used while the pool still holds that exact text under that id.
ast::TextId cachedFileText = 0;

void stampFile(ast::NodeId id) {
  const char* name = currentFileName();
  const char* cached = ast::textOf(cachedFileText);
  if (cached && std::strcmp(cached, name) == 0 && ast::setFileText(id, cachedFileText) == 0) return;
  ast::setFile(id, name);
  cachedFileText = ast::fileTextId(id);
}
}  // namespace

ast::NodeId createNodeHere(int kind) {
  ast::NodeId id = ast::createNode(kind);
  if (id != 0) {
    stampFile(id);
    ast::setLine(id, scan::currentLine());
    ast::setColumn(id, scan::tokenColumn());
  }
  if (creationHook) creationHook(kind, id);
  if (kind != ast::C_directive && kind != ast::C_comment) parser::registers().lastNode = id;
  return id;
}

int appendToCurrentFile(ast::NodeId node) {
  if (table.current < 0 || node == 0) return -1;
  FileRow& row = table.rows[static_cast<std::size_t>(table.current)];
  if (row.node == 0) return -1;
  // Appending right from the item appended last keeps this O(1) however many
  // items the file holds.
  int linked = row.lastAppended == 0 ? ast::appendDown(row.node, node)
                                     : ast::appendRight(row.lastAppended, node);
  if (linked != 0) return -1;
  row.lastAppended = node;
  return 0;
}

void releaseFileTable() {
  clearTable();
  // Give the memory back, not only the rows.
  std::deque<FileRow>().swap(table.rows);
  std::unordered_map<std::string_view, int>().swap(table.byName);
}

void releaseFrontEnd() {
  discardComment();
  releaseFileTable();
  sourceNode = 0;
  ast::freeStore();
}

void setLineEndingFlag(int flag) { crlfFlag = flag ? 1 : 0; }
int lineEndingFlag() { return crlfFlag; }

}  // namespace src
