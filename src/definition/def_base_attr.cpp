// SetAttr of the core objects: the parts that read the parser's line.
#include <string>
#include <vector>

#include "definition/def_base.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "control/prg_mode.h"

int CdbDefBase::SetAttr(CDefParser* parser)
{
    if (parser->Code() == ATR_NAME) {
        const char* value = parser->Value();
        // A NAME line without a value still sets a name, the empty one, unlike SetName(nullptr),
        // which removes it.
        SetName(value ? value : "");
    } else {
        parser->DefError();
    }
    return 0;
}

int CdbPrgMode::SetAttr(CDefParser* parser)
{
    std::vector<std::string> tokens;
    // Copies the tokens into strings and passes a missing value as empty, so ApplyHeaderAttr gets
    // the whole line without the parser.
    for (int i = 0; i < parser->TokCount(); ++i) tokens.emplace_back(parser->Tok(i));
    const char* value = parser->Value();
    return ApplyHeaderAttr(parser->Code(), value ? value : "", tokens);
}
