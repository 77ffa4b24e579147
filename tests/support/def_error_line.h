// The error-log line of a definition error, as the reader and the parser
// report it (CP932, CR LF).
#pragma once

#include <string>

#include "control/run_test_env.h"

namespace testlog {

inline std::string DefErrLine(const std::string& file, int line, int code, const std::string& text) {
    return runtest::Cp932("［定義エラー］\t定義ファイル名:") + file + runtest::Cp932(", 行:") + std::to_string(line) +
           runtest::Cp932(", コマンド番号:") + std::to_string(code) + runtest::Cp932(", コマンド:") + text + "\r\n";
}

}  // namespace testlog
