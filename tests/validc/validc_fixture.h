// Runs C text through the real torvin and melvat in a scratch folder.
//
// `accept(source)` is the check of every "valid C" table: torvin and melvat
// both end with status 0 and print no error or warning line. `refuse`
// expects torvin to fail with a message text. `tree(source)` prints the
// items of the analysed file (operands expanded, no ids, lines or columns)
// and `acceptedDump(source)` its CDFG dump without positions, so that two
// spellings of one construct can be compared.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/ast_printer.h"
#include "common/node_store.h"
#include "tests/translator/melvat_fixture.h"

namespace validc {

class ValidC : public melvat_test::ScratchDir {
 protected:
  // torvin (without the preprocessor unless `preprocess`) and then melvat
  // on a.c; the outputs of both, one after the other.
  melvat_test::Outcome torvinOn(const std::string& source, bool preprocess = false,
                                const std::vector<std::string>& extra = {}) {
    write("a.c", source);
    std::vector<std::string> args = {"-notitle"};
    if (!preprocess) args.push_back("-non_prepro");
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back("a.c");
    return runProgram(TORVIN_PATH, args);
  }

  // The source goes through both programs without a message.
  void accept(const std::string& source, bool preprocess = false, const std::vector<std::string>& extra = {}) {
    melvat_test::Outcome t = torvinOn(source, preprocess, extra);
    ASSERT_EQ(t.status, 0) << source << "\n" << t.output;
    EXPECT_EQ(t.output.find("error"), std::string::npos) << source << "\n" << t.output;
    EXPECT_EQ(t.output.find("warning"), std::string::npos) << source << "\n" << t.output;
    melvat_test::Outcome m = melvat({"-notitle"});
    ASSERT_EQ(m.status, 0) << source << "\n" << m.output;
    EXPECT_EQ(m.output.find("error"), std::string::npos) << source << "\n" << m.output;
  }

  // torvin fails and says `message` (a part of the message line).
  void refuse(const std::string& source, const std::string& message) {
    melvat_test::Outcome t = torvinOn(source);
    EXPECT_NE(t.status, 0) << source << "\n" << t.output;
    EXPECT_NE(t.output.find(message), std::string::npos) << source << "\n" << t.output;
  }

  // torvin accepts the source; melvat refuses it with status -1 and says
  // `message` (a part of the message line).
  void refusedByMelvat(const std::string& source, const std::string& message) {
    melvat_test::Outcome t = torvinOn(source);
    ASSERT_EQ(t.status, 0) << source << "\n" << t.output;
    melvat_test::Outcome m = melvat({"-notitle"});
    EXPECT_EQ(m.status, 255) << source << "\n" << m.output;
    EXPECT_NE(m.output.find(message), std::string::npos) << source << "\n" << m.output;
  }

  // Both programs accept the source and melvat writes the dump again
  // (-dcdfg); the dump without its position lines, and without its node ids
  // unless `withIds` (two spellings of one construct may number alike).
  std::string acceptedDump(const std::string& source, bool withIds) {
    accept(source);
    melvat_test::Outcome m = melvat({"-notitle", "-dcdfg"});
    EXPECT_EQ(m.status, 0) << m.output;
    std::ifstream in(path("cdfg.txt"));
    std::string text;
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("FileInfo.", 0) == 0 || (!withIds && line.rfind("NodeId", 0) == 0)) continue;
      text += line + "\n";
    }
    return text;
  }

  // The CDFG dump of an accepted source with its nodes renumbered in the
  // order a walk from the root meets them (node attributes in order, then
  // NextId and JumpId, then PrevId): two graphs of the same shape whose
  // nodes were made in another order print alike.
  std::string shape(const std::string& source) {
    struct Node {
      std::vector<std::string> lines;  // Cnst and attribute lines
      std::vector<long> references;    // node attributes, NextId, JumpId
      long prev = 0;
    };
    std::map<long, Node> nodes;
    std::istringstream in(acceptedDump(source, true));
    long current = -1;
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("NodeId", 0) == 0) {
        current = std::stol(line.substr(line.find(':') + 1));
        continue;
      }
      if (current < 0 || line.empty()) continue;
      Node& node = nodes[current];
      long value = line.find(':') != std::string::npos ? std::atol(line.substr(line.find(':') + 1).c_str()) : 0;
      if (line.rfind("PrevId", 0) == 0) {
        node.prev = value;
      } else if (line.rfind("NextId", 0) == 0 || line.rfind("JumpId", 0) == 0) {
        node.references.push_back(value);
      } else if (line.find("(ATTR_NODE)/") != std::string::npos) {
        std::size_t at = line.rfind('/');
        node.references.push_back(std::stol(line.substr(at + 1)));
        node.lines.push_back(line.substr(0, at + 1) + "@");
      } else {
        node.lines.push_back(line);
      }
    }
    std::map<long, long> number;
    std::vector<long> order;
    std::vector<long> pending = {1};
    while (!pending.empty()) {
      long id = pending.back();
      pending.pop_back();
      if (id == 0 || number.count(id) != 0 || nodes.count(id) == 0) continue;
      number[id] = static_cast<long>(order.size()) + 1;
      order.push_back(id);
      // The node a chain hangs from (an assignment's target before its
      // edge) is reached through PrevId, after everything else.
      pending.push_back(nodes[id].prev);
      const std::vector<long>& refs = nodes[id].references;
      for (auto it = refs.rbegin(); it != refs.rend(); ++it) pending.push_back(*it);
    }
    for (const auto& entry : nodes)
      if (number.count(entry.first) == 0) {
        number[entry.first] = static_cast<long>(order.size()) + 1;
        order.push_back(entry.first);
      }
    auto renumbered = [&](long id) { return id == 0 || number.count(id) == 0 ? 0 : number[id]; };
    std::string text;
    for (long id : order) {
      const Node& node = nodes[id];
      text += "#" + std::to_string(renumbered(id)) + " prev #" + std::to_string(renumbered(node.prev)) + " ->";
      for (long r : node.references) text += " #" + std::to_string(renumbered(r));
      text += "\n";
      for (const std::string& line : node.lines) text += line + "\n";
    }
    return text;
  }

  // The printed items of a.c after torvin accepted it.
  std::string tree(const std::string& source) {
    melvat_test::Outcome t = torvinOn(source);
    EXPECT_EQ(t.status, 0) << source << "\n" << t.output;
    ast::freeStore();
    if (ast::readStore(path("torvin.cfi").c_str()) != 0) return "(no AST file)";
    ast::NodeId fileinfo = ast::down(ast::root());
    ast::PrintOptions options;
    options.expandSlots = true;
    options.withRightChain = true;
    return ast::printTree(ast::down(fileinfo), options);
  }
};

}  // namespace validc
