// Definition objects for the parser and reader tests: they record every line
// they receive, and a '<BLOCKREF' line makes them push a child that records
// its own lines.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "definition/def_base.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"

namespace deftest {

class Recorder : public CdbDefBase {
 public:
  explicit Recorder(int kind = 0) : CdbDefBase(kind) {}

  int SetAttr(CDefParser* p) override {
    std::string entry = std::to_string(p->Code());
    if (p->Value()) entry += std::string(":") + p->Value();
    for (int i = 0; i < p->TokCount(); ++i) entry += std::string(i ? "," : "|") + p->Tok(i);
    lines.push_back(entry);
    if (p->Code() == ATR_NAME) SetName(p->Value());
    if (p->Code() == ATR_MAXREC) p->DefError();  // an attribute this object refuses
    if (p->Code() == CMD_BLOCKREF) {
      children.push_back(std::make_unique<Recorder>());
      p->PushObj(children.back().get());
    }
    return 0;
  }

  std::vector<std::string> lines;
  std::vector<std::unique_ptr<Recorder>> children;
};

}  // namespace deftest
