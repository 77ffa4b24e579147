/*
 * Reads a record's output name from its first field with the data link's field reader, trims its
 * blanks, and maps a name to its page file name.
 */
#include "recdata/out_name.h"

#include "recdata/dbbuffile.h"

void TrimBlanks(std::string& s) {
    size_t a = 0;
    while (a < s.size() && s[a] == ' ') ++a;
    size_t b = s.size();
    while (b > a && s[b - 1] == ' ') --b;
    s = s.substr(a, b - a);
}

std::string PageFileOfName(std::string name) {
    // Either suffix anywhere in the name counts: "a.Utf" becomes "a.Utf.UTF".
    if (name.find(".utf") == std::string::npos && name.find(".UTF") == std::string::npos) name += ".UTF";
    return name;
}

std::string FirstFieldOutName(std::string_view record, char sep, char quote) {
    CdbBufFile reader(256, 256);
    reader.SetText(record);
    const char* field = reader.ReadField(sep, quote);
    std::string name = field ? std::string(field, reader.FieldLength()) : std::string();
    TrimBlanks(name);
    return name;
}
