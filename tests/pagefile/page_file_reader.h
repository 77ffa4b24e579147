// A strict reader of the intermediate page file for the tests: it checks
// every line against the format (tags, drawing lines, blocks, number forms,
// CR LF line ends) and replays the tags, so a test can ask which attribute
// values were in force for each drawing line.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace pagefile_test {

struct Drawn {
  std::string line;                         // the drawing line (head of a block)
  std::vector<std::string> body;            // lines inside a PL/RT/MS/CS block
  std::map<std::string, std::string> state; // "TA F" -> value in force
};

struct PageFile {
  std::vector<std::string> lines;   // every line without its CR LF
  std::vector<std::string> errors;  // format faults, with line numbers
  std::vector<Drawn> drawn;         // drawing lines in order
  std::map<std::string, std::string> state;  // values in force at the end

  bool ok() const { return errors.empty(); }
  std::string ErrorText() const;
};

// Parses the bytes of one page file.
PageFile ReadPageFile(const std::string& bytes);

// The file text with every CR LF turned into LF (for comparing with an
// expected text kept with LF line ends).
std::string ToLf(const std::string& bytes);

// Text of a file, or empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);

}  // namespace pagefile_test
