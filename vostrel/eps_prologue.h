// The part of an EPS header that the set-up makes, the same for every page
// of a job: the font list, the comment block, the prolog of the macro
// files, the included fonts with their downloadable fonts, the encodings,
// and after the page's rotation the setup's macro files and gradients.
// Formed once and kept with what it was made from, it is formed again only
// when that changes: another used-font list, paper set, page size, macro
// folder or gradient table, or a set-up file read again (CSetupFiles'
// generation). Only a header formed whole is kept.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CEpsPrologue {
public:
    struct Source {
        std::vector<std::string> fonts;  // the used-font list, in order
        int paperSet = 0;
        std::string pageSize;
        std::string macroFolder;
        std::string gradients;
        std::uint64_t setupGeneration = 0;
        bool operator==(const Source&) const = default;
    };

    // Whether the kept text was made from source.
    bool MadeFrom(const Source& source) const { return m_bKept && m_Source == source; }
    void Keep(Source source, std::string beforeRotation, std::string afterRotation) {
        m_Source = std::move(source);
        m_strBefore = std::make_shared<const std::string>(std::move(beforeRotation));
        m_strAfter = std::make_shared<const std::string>(std::move(afterRotation));
        m_bKept = true;
    }
    void Forget() { m_bKept = false; }
    // Shared: a page's collected header refers to them instead of holding
    // a copy, and keeps them while it is written whatever is kept next.
    const std::shared_ptr<const std::string>& BeforeRotation() const { return m_strBefore; }
    const std::shared_ptr<const std::string>& AfterRotation() const { return m_strAfter; }

private:
    bool m_bKept = false;
    Source m_Source;
    std::shared_ptr<const std::string> m_strBefore;
    std::shared_ptr<const std::string> m_strAfter;
};
