// Builds one chain piece by piece in constant time per piece.
//
//     ChainBuilder body(g);
//     for (...) body.append(translate(statement));  // each piece may be a chain
//     g.set_chain_head(function, CfgFunc_STARTCFG, body.head());
//
// The builder remembers the chain's last node, so appending never walks the
// chain built so far; only the appended piece is walked to find its end.
#pragma once

#include "cdfg/graph.h"

namespace cdfg {

class ChainBuilder {
public:
    explicit ChainBuilder(Graph& graph) : graph_(graph) {}

    // Appends the chain that starts at `first` (first, first.NextId, ...).
    // 0 also for first == 0, which appends nothing; -1 and nothing changed when
    // `first` is missing, its chain loops or runs into a missing node, or it
    // is already part of this chain.
    int append(NodeId first);

    NodeId head() const { return head_; }
    NodeId tail() const { return tail_; }
    bool empty() const { return head_ == 0; }

private:
    Graph& graph_;
    NodeId head_ = 0;
    NodeId tail_ = 0;
};

}  // namespace cdfg
