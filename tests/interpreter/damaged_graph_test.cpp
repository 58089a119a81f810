// A damaged graph stops the run with a message instead of running forever
// or crashing.
#include <gtest/gtest.h>

#include <sstream>

#include "cdfg/graph.h"
#include "interpreter/machine.h"

namespace {

// The two datapaths point at each other, a to b to a, and hang from no file or function. The run
// must still report the loop, so the check cannot depend on reaching the nodes from the root.
TEST(DamagedGraph, ChainThatLeadsBackStopsTheRun) {
  cdfg::Graph g;
  cdfg::NodeId root = g.create_node(cdfg::CFG_ROOT);
  cdfg::NodeId file = g.create_node(cdfg::CFG_FILEINFO);
  cdfg::NodeId a = g.create_node(cdfg::CFG_STATE_DATAPATH);
  cdfg::NodeId b = g.create_node(cdfg::CFG_STATE_DATAPATH);
  g.set_node(root, cdfg::CfgRoot_ELEMENT, file);
  g.set_next_id(a, b);
  g.set_next_id(b, a);
  std::ostringstream out;
  cdfgrun::Machine machine(g, out);
  cdfgrun::RunResult result = machine.run("");
  EXPECT_TRUE(result.stopped);
  EXPECT_EQ(result.status, cdfgrun::kStoppedStatus);
  EXPECT_NE(result.message.find("leads back to itself"), std::string::npos) << result.message;
}

// The file node is present but has no elements. The empty name passed to run() selects main, as
// the expected message shows, and the search must end in a stop.
TEST(DamagedGraph, GraphWithoutMainStops) {
  cdfg::Graph g;
  cdfg::NodeId root = g.create_node(cdfg::CFG_ROOT);
  cdfg::NodeId file = g.create_node(cdfg::CFG_FILEINFO);
  g.set_node(root, cdfg::CfgRoot_ELEMENT, file);
  std::ostringstream out;
  cdfgrun::Machine machine(g, out);
  cdfgrun::RunResult result = machine.run("");
  EXPECT_TRUE(result.stopped);
  EXPECT_NE(result.message.find("no function 'main'"), std::string::npos) << result.message;
}

}  // namespace
