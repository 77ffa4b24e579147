// Attribute tables of the converter: the font table of the font table
// file, line types (dash patterns), colours, tints, the fonts of placed
// parts and the gradients of placed Illustrator art.
//
// Every table is a chain of named entries derived from CTables; the first
// entry is the table itself and owns the rest. A conversion call builds one
// CAttrTables, loads its font table once, hands it to the page-file reader
// (which adds part fonts and gradients) and to the header writer, and
// destroys it at its end. The reader also makes free-standing colour, tint
// and line-type objects as attribute values.
//
// Names compare exactly (case-sensitive). A name, once set, is never taken
// away again.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class CTables {
public:
    enum Kind { kPlain = 0, kStyle = 1, kLineType = 2, kLayer = 3, kBlock = 4, kPartsFont = 5, kGradient = 6 };

    explicit CTables(int kind = kPlain) : m_nKind(kind) {}
    CTables(const CTables&) = delete;
    CTables& operator=(const CTables&) = delete;
    // Destroys the entries after this one as well.
    virtual ~CTables();

    // Marks the entry used (font table) or listed (part fonts, layers,
    // blocks); plain entries have no mark.
    virtual void SetUsed() {}
    virtual bool IsUsed() const { return false; }

    int GetKind() const { return m_nKind; }
    bool HasName() const { return m_bNamed; }
    const std::string& GetName() const { return m_strName; }
    void SetName(std::string_view name);
    CTables* GetNext() const { return m_pNext.get(); }

    // Chain operations, called on the first entry of a table.
    // The first entry without a name (for reuse), else a new entry appended
    // at the end: of the table's own class, a plain entry for kind 0.
    CTables* AddEntry();
    // The first entry whose name equals name; null when none.
    CTables* Find(std::string_view name) const;
    // Find; when nothing is found a new entry takes the name and the result
    // is null.
    CTables* FindOrAdd(std::string_view name);
    // Find, then SetUsed on the entry found.
    void MarkUsed(std::string_view name);
    // From this entry on, the first entry not marked used; null when that
    // entry has no name or the table ends. Its name goes to name.
    CTables* NextUnmarked(std::string& name) const;

protected:
    // A new empty entry of this table's class.
    virtual std::unique_ptr<CTables> MakeEntry() const;

private:
    int m_nKind;
    bool m_bNamed = false;
    std::string m_strName;
    std::unique_ptr<CTables> m_pNext;
    // Every entry from this one up to (not including) m_pScanFrom has a
    // name, so AddEntry starts looking there; names never go away.
    CTables* m_pScanFrom = nullptr;
};

// Entry of the font table: a font name and its PostScript text.
class CStyleTbl : public CTables {
public:
    CStyleTbl() : CTables(kStyle) {}
    void SetUsed() override { m_bUsed = 1; }
    bool IsUsed() const override { return m_bUsed != 0; }

    // Fills the table from the font table file at path: lines of a font
    // name, ':' and a PostScript text; ',' ends what is taken of the rest of
    // the line; CR is ignored; the last line counts without a line end too.
    // Names and texts of any length. 0, or -1 when the file cannot be opened
    // (the table then stays as it was).
    int Load(const std::string& path);
    // The same from the file's bytes.
    void LoadText(std::string_view bytes);

    void SetText(std::string_view text) { m_strText.assign(text); }
    const std::string& GetText() const { return m_strText; }

protected:
    std::unique_ptr<CTables> MakeEntry() const override { return std::make_unique<CStyleTbl>(); }

private:
    std::string m_strText;
    unsigned char m_bUsed = 0;
};

// A line type: count 0 solid, 99 the special pattern, else the number of
// dash lengths (millimetres).
class CLtypeTbl : public CTables {
public:
    static constexpr int kMaxLengths = 10;
    static constexpr int kSpecial = 99;

    CLtypeTbl() : CTables(kLineType) {}

    // Text "count,length,length,...": 1 when the count or a length changed.
    int Parse(std::string_view text);
    // "[" each length's absolute value in points and a blank "]0 d"; "[]0 d"
    // for count 0 or 99.
    std::string FormatDash() const;

    int GetCount() const { return m_nCount; }
    double GetLength(int i) const { return m_dLengths.at(static_cast<std::size_t>(i)); }

protected:
    std::unique_ptr<CTables> MakeEntry() const override { return std::make_unique<CLtypeTbl>(); }

private:
    int m_nCount = 0;
    std::array<double, kMaxLengths> m_dLengths{};
};

// Layers and blocks: named entries with a flag; no step of the converter
// fills them.
class CLayerTbl : public CTables {
public:
    CLayerTbl() : CTables(kLayer) {}
    void SetUsed() override { m_nFlag = 1; }
    bool IsUsed() const override { return m_nFlag != 0; }

protected:
    std::unique_ptr<CTables> MakeEntry() const override { return std::make_unique<CLayerTbl>(); }

private:
    int m_nFlag = 0;
};

class CBlockTbl : public CTables {
public:
    CBlockTbl() : CTables(kBlock) {}
    void SetUsed() override { m_nFlag = 1; }
    bool IsUsed() const override { return m_nFlag != 0; }

protected:
    std::unique_ptr<CTables> MakeEntry() const override { return std::make_unique<CBlockTbl>(); }

private:
    int m_nFlag = 0;
};

// A CMYK colour in percent.
class CColorTbl : public CTables {
public:
    CColorTbl() = default;
    CColorTbl(int c, int m, int y, int k);

    // Text "c,m,y,k" (blanks and tabs ignored, missing fields kept, fields
    // after the fourth not read; numbers held in -128..127): 1 when a value
    // changed.
    int Parse(std::string_view text);
    int Differs(const CColorTbl& other) const;
    void CopyFrom(const CColorTbl& other);
    // 0,0,0,100 or 100,100,100,100.
    int IsBlack() const;
    // "CL=c,m,y,k".
    std::string FormatCL() const;
    // The four values / 100 with up to four decimals, blank-separated.
    std::string FormatFractions() const;
    // The room FormatFractions' text can take ("-1.28" four times).
    static constexpr std::size_t kFractionsRoom = 24;
    // The same text written at dst, which has room for kFractionsRoom
    // bytes, without a string; returns its end. Colour operators are
    // formed in place this way.
    char* WriteFractions(char* dst) const;

    int Cyan() const { return m_nValues[0]; }
    int Magenta() const { return m_nValues[1]; }
    int Yellow() const { return m_nValues[2]; }
    int Black() const { return m_nValues[3]; }

private:
    std::array<signed char, 4> m_nValues{};
};

// A tint: its value and two more values.
class CTintTbl : public CTables {
public:
    // Text "tint,second,third" (fields as for colours, numbers held in the
    // int range): 1 when the tint value changed; the other two are stored
    // without comparison.
    int Parse(std::string_view text);
    int Differs(const CTintTbl& other) const;
    void CopyFrom(const CTintTbl& other) { m_nValues = other.m_nValues; }
    // The tint value as "%d".
    std::string FormatValue() const;
    // The room FormatValue's text can take.
    static constexpr std::size_t kValueRoom = 12;
    // The same text written at dst (room for kValueRoom bytes); its end.
    char* WriteValue(char* dst) const;

    int Value(int i) const { return m_nValues.at(static_cast<std::size_t>(i)); }

private:
    std::array<int, 3> m_nValues{};
};

// A font of placed art; marked once the header has listed it.
class CPartsFont : public CTables {
public:
    CPartsFont() : CTables(kPartsFont) {}
    void SetUsed() override { m_nFlag = 1; }
    bool IsUsed() const override { return m_nFlag != 0; }
    // Takes the mark back (a header formed only to be measured).
    void ClearUsed() { m_nFlag = 0; }

protected:
    std::unique_ptr<CTables> MakeEntry() const override { return std::make_unique<CPartsFont>(); }

private:
    int m_nFlag = 0;
};

// A gradient definition of placed art, written into the document's setup.
class CGradient : public CTables {
public:
    CGradient() : CTables(kGradient) {}
    void ClearText() { m_strText.clear(); }
    // Appends line followed by CR LF.
    void AddLine(std::string_view line);
    const std::string& GetText() const { return m_strText; }

protected:
    std::unique_ptr<CTables> MakeEntry() const override { return std::make_unique<CGradient>(); }

private:
    std::string m_strText;
};

// The tables of one conversion call, each member the first entry of its
// table. Layers and blocks stay empty.
struct CAttrTables {
    CStyleTbl m_Style;
    CLtypeTbl m_Ltype;
    CLayerTbl m_Layer;
    CBlockTbl m_Block;
    CColorTbl m_Color;
    CTintTbl m_Tint;
    CPartsFont m_PartsFont;
    CGradient m_Gradient;
};
