// The converter's EPS output file.
//
// During a conversion the object is first the target of the body writer,
// which writes path and text operators through the buffered line writer.
// The body is kept in memory up to a bound (a page's body is tens of
// kilobytes), so that memory stays bounded however large a page is; beyond
// it the body goes on in the EPS file itself, behind room for the header as
// it would be at that moment, or else in a scratch file. Then the object
// receives, in this order and written directly: the header (DSC comments,
// the prolog and setup from the four macro files, downloadable fonts, font
// encodings, the page rotation), the body, and the trailer. The output
// follows the Illustrator 3/5 EPS dialect.
//
// The EPS file itself is written as a document of its own: a new hidden
// file in the EPS file's folder, which takes the EPS file's name only when
// it is whole (PlaceDocument). A conversion that is killed or whose writes
// fail thus never leaves a part of a document under the name, and an
// earlier EPS file of that name stays as it was until it is replaced. The
// document a killed conversion left is removed by the first conversion of
// a later load (any process) into that folder.
//
// The body's colour operators written through WriteLine/WriteString of
// this class are noted, so that the header (written after the body) lists
// the process colours the page needs. Writers that copy art they cannot
// read (placed EPS) say so with NoteProcessColors.
//
// Write failures raise platform::FileException out of every operation.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "attr_tables.h"
#include "buf_file.h"
#include "pagefile/page_file_place.h"

class CEpsFile : public CBufFile {
public:
    // Process colours of %%DocumentProcessColors.
    enum ProcessColor : unsigned { kCyan = 1, kMagenta = 2, kYellow = 4, kBlack = 8, kAllColors = 15 };

    // Results of WriteHeader and AppendFile.
    static constexpr int kNoMacroFile = -2101;
    static constexpr int kNoFontMacroFile = -2102;
    static constexpr int kNoMacroFile3 = -2103;
    static constexpr int kNoMacroFile4 = -2104;
    static constexpr int kNoBodyFile = -2110;

    // Bytes of a page's body kept in memory; a larger body goes to a
    // scratch file.
    static constexpr std::size_t kBodyInMemory = std::size_t{4} << 20;
    // Raised out of the body write that outgrew the bound when the scratch
    // file cannot be made: code -2004, no name could be created in the
    // folder; -2002, the file created cannot be opened.
    struct ScratchFailed {
        int code;
    };
    static constexpr int kNoScratchName = -2004;
    static constexpr int kNoScratchFile = -2002;

    explicit CEpsFile(int bufferSize);
    // A scratch file of the body does not outlive the object.
    ~CEpsFile() override { DropBody(); }

    using platform::File::Open;
    // Creates the file (an existing one is replaced) for reading and writing
    // and empties the buffer; nonzero when opened.
    int Open(const char* fileName);

    // Empties the buffer and creates the document of the EPS file epsFile
    // (ANSI). False when its folder takes no new file. The name is looked
    // at when the document is placed, and only when something holds it.
    bool OpenDocument(const std::string& epsFile);
    // Whether the name epsFile is held by a folder, by anything else that
    // is no regular file, or by a file that may not be written (as opening
    // the named file would fail): PlaceDocument then fails.
    bool DocumentNameRefused(const std::string& epsFile) { return m_Place.Refuses(epsFile); }
    // Closes the document and gives it its name, replacing an earlier file
    // in one step; false when that fails or the name is refused (the
    // document is then removed).
    bool PlaceDocument();
    // Closes and removes a document that is not to take its name.
    void DiscardDocument();

    // Where a body that outgrows memory may go instead of a scratch file:
    // the document of the EPS file (ANSI), behind room of headerLength()
    // bytes, the length the header would have if the body ended then
    // (nothing when that cannot be told). The header is formed again at
    // the end; a header of another length moves the body once.
    struct BodyInEps {
        std::string epsFile;
        std::function<std::optional<std::size_t>()> headerLength;
    };

    // Makes the object the target of a page's body: the bytes stay in
    // memory while the body holds at most bound bytes; beyond that the body
    // goes on in the EPS file where inEps allows it (the file is created
    // then), else in a scratch file created in scratchFolder (ANSI; the
    // current folder when empty) as the system's temporary files are ("eps"
    // and a number). The object must not be open on a file.
    void OpenBody(const std::string& scratchFolder, std::size_t bound = kBodyInMemory, BodyInEps inEps = {});
    // The scratch file of the body (ANSI), empty while the body is in
    // memory or in the EPS file.
    const std::string& ScratchName() const { return m_strScratch; }
    // Whether the body went on in the EPS file's document, which then stays
    // open for the header and the trailer: the document is written between
    // BeginDocument and EndDocument without opening it again.
    bool IsBodyInEps() const { return m_bBodyInEps; }
    // Whether the body in the EPS file had to be moved, the header being of
    // another length at the end than when the body left memory.
    bool WasBodyMoved() const { return m_bBodyMoved; }
    // Ends the writing of the body (after Flush): a scratch file is closed,
    // a document holding the body stays open.
    void EndBody();
    // Appends the page's body without a final 0x1A; -2110 when its scratch
    // file cannot be opened.
    int AppendBody();
    // Forgets the body and deletes its scratch file; a document that did
    // not take its name is removed.
    void DropBody();

    // Between BeginDocument and EndDocument the direct writes (header,
    // body, trailer) are collected and go out in one write at the end; a
    // copy of a file goes straight through, after what was collected.
    void BeginDocument();
    void EndDocument();

    // The header for a page of width x height points. Paper mode: "IA3"
    // (any case) the A3 set, any other text beginning with 'I' or 'i' the B4
    // set, otherwise the settings' paper code decides; null counts as empty.
    // Rotation 0 none, 4 a half turn, any other value a quarter turn (the
    // bounding box then has width and height swapped). The title is the
    // settings' title, else the EPS file's name without its folders.
    // 0, or -2101..-2104 when a macro file is missing; the header then stops
    // where it is, and MissingSetupFiles names what is missing.
    int WriteHeader(CAttrTables& tables, double width, double height, const char* paperMode, int rotation,
                    const char* epsFileName);
    // After WriteHeader answered a code: the files that stopped it (a macro
    // file, or a font file of the font macro file that cannot be read) and
    // every macro file after it that is missing too, as they were looked
    // for (ANSI), in the header's order.
    const std::vector<std::string>& MissingSetupFiles() const { return m_MissingSetupFiles; }
    // The length WriteHeader's header would have now, nothing written and
    // the lists of used fonts left as they are; nothing when a macro file is
    // missing.
    std::optional<std::size_t> HeaderLength(CAttrTables& tables, double width, double height, const char* paperMode,
                                            int rotation, const char* epsFileName);
    // The encoding block of one font and, for a Japanese "-H" font, of its
    // vertical form.
    int WriteEncoding(const std::string& fontName);
    // Copies the file (the temporary body) whole, without a final 0x1A;
    // -2110 when it cannot be opened.
    int AppendFile(const char* fileName);
    // Closes the layer and the document. The paper mode is not used.
    int WriteTrailer(const char* paperMode);

    // Path operators; coordinates in millimetres, written in points with up
    // to six decimals. Each is one line (LineStroke two).
    int MoveTo(double x, double y);
    int LineTo(double x, double y);
    int LineStroke(double x, double y, int special);
    // One painting operator: clip "h W n"; fill mode 'b' "b"; another fill
    // mode "f"; special line type "(s) *" / "(S) *"; else "s" / "S".
    int EndPath(int fillMode, int closed, int clip, int special);
    double GetCurX() const { return m_dCurX; }
    double GetCurY() const { return m_dCurY; }

    // Fonts the text writer sets besides those of the font map (a name is
    // listed once, for the whole conversion call); AddFontsToUsed hands them
    // to the used-font list.
    void AddFontName(std::string_view name);
    void AddFontsToUsed() const;
    const std::vector<std::string>& GetFontNames() const { return m_FontNames; }

    // Lines of path operators, which name no colour, written without the
    // colour notes.
    int WritePathLine(std::string_view text) { return CBufFile::WriteLine(text); }

    // Body writes: as the buffered file's, noting process colours.
    int WriteLine(std::string_view text);
    int WriteLine(const char* text) { return WriteLine(std::string_view(text ? text : "")); }
    int WriteString(std::string_view text);
    int WriteString(const char* text) { return WriteString(std::string_view(text ? text : "")); }
    void NoteProcessColors(unsigned colors) { m_nProcessColors |= colors; }
    unsigned GetProcessColors() const { return m_nProcessColors; }

    // Parts of the header, open to the tests.
    // Copies folder + name (else name from the current folder) without a
    // final 0x1A; -1 when neither opens.
    int CopyMacroFile(const std::string& folder, const char* name);
    // The font macro file folder + name with the downloadable fonts of the
    // "fon" folder beside the macro folder put in at its first "["; -1 when
    // the file (or a font file that exists) cannot be read, that file's name
    // then in failed (when given).
    int WriteFontMacro(const std::string& folder, const char* name, const std::vector<std::string>& fonts,
                       std::string* failed = nullptr);
    // The same appended to out, what was formed before a failure included.
    int FormFontMacro(const std::string& folder, const char* name, const std::vector<std::string>& fonts,
                      std::string& out, std::string* failed = nullptr);

protected:
    // The buffered bytes of a body in memory are kept; see OpenBody.
    void WriteOut(const char* data, std::size_t count) override;

private:
    // A body in memory is kept in pieces, each the size of the buffer: a
    // buffer handed on whole is taken as a piece and a spare piece becomes
    // the buffer, so that the body grows without its bytes being copied.
    // The pieces stay for the next page (or call), which finds their
    // memory faulted in already.
    struct BodyPiece {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
    };
    std::size_t PieceRoom() const { return static_cast<std::size_t>(m_nBufSize) + 1; }
    // The next piece of the body, empty: a spare one, else a new one.
    BodyPiece& NextBodyPiece();
    // The buffer's first count bytes become the body's next piece.
    void TakeBufferAsPiece(std::size_t count);
    // Bytes from elsewhere are copied behind the body's last bytes.
    void CopyIntoPieces(const char* data, std::size_t count);

    void WriteDirect(std::string_view bytes);
    // A kept text among the collected writes before the body: it goes in
    // at offset `at` of m_Collected, before the bytes collected after it.
    struct SharedPiece {
        std::size_t at;
        std::shared_ptr<const std::string> text;
    };
    // WriteDirect of a kept text, collected without a copy.
    void WriteDirectShared(const std::shared_ptr<const std::string>& text);
    // The length of what is collected before the body.
    std::size_t CollectedSize() const { return m_Collected.size() + m_nCollectedSharedSize; }
    // What is collected before the body, as pieces in order.
    static void AddCollectedPieces(std::vector<std::string_view>& pieces, const std::string& collected,
                                   const std::vector<SharedPiece>& shared);
    void ClearCollected();
    // The pieces in order, as WriteDirect of each; collected ones make
    // room for all at once.
    void WriteDirectPieces(std::initializer_list<std::string_view> pieces);
    // The header stops at macro file step (0..3) of the header's four,
    // failed being the file missing: its code, MissingSetupFiles filled.
    int StopHeader(const std::string& macroFolder, int step, std::string failed);
    void WriteCollected();
    // The collected header and trailer put around the body in the EPS file.
    void PlaceAroundBody(const std::vector<std::string_view>& header, std::string_view trailer);
    // Before a new file: an empty buffer, nothing collected, the body not
    // in memory.
    void StartFile();
    // Creates the document of epsFile, its name looked at first (false
    // when refused, as DocumentNameRefused tells).
    bool CreateDocument(const std::string& epsFile);
    // The body in memory goes on in the EPS file's document (false where
    // it may not) or in a scratch file.
    bool MoveBodyToEps();
    void MoveBodyToScratch();
    // The body in memory as pieces, a final 0x1A dropped unless
    // withFinalCtrlZ.
    void AddBodyPieces(std::vector<std::string_view>& pieces, bool withFinalCtrlZ = false) const;
    void CopyWithoutFinalCtrlZ(platform::File& in);
    // One path operator line "x y op"; the current point becomes (x, y).
    void PointLine(double x, double y, char op);
    void NoteColorLines(std::string_view text);

    double m_dCurX = 0.0;
    double m_dCurY = 0.0;
    std::vector<std::string> m_FontNames;
    std::vector<std::string> m_MissingSetupFiles;
    unsigned m_nProcessColors = 0;

    // The page's body: in memory while m_bBodyInMemory (m_nBodySize bytes
    // in the pieces; the pieces stay for the next page), else in the
    // scratch file m_strScratch once one was made.
    bool m_bBodyInMemory = false;
    std::vector<BodyPiece> m_BodyPieces;
    std::size_t m_nPiecesUsed = 0;  // the body's pieces; the rest are spare
    std::size_t m_nBodySize = 0;
    std::size_t m_nBodyBound = 0;
    std::string m_strScratchFolder;
    std::string m_strScratch;
    // The document of the EPS file m_strDocument, while it is written.
    CPageFilePlace m_Place;
    std::string m_strDocument;
    // The body in the document: m_nBodyInEps bytes behind m_nHeaderRoom
    // bytes of room, the last of them m_cLastBodyByte.
    BodyInEps m_inEps;
    bool m_bBodyInEps = false;
    std::size_t m_nHeaderRoom = 0;
    std::size_t m_nBodyInEps = 0;
    char m_cLastBodyByte = 0;
    bool m_bBodyMoved = false;
    // The direct writes collected for one write: those before the body,
    // whether the body in memory follows them, and those after it.
    bool m_bCollect = false;
    std::string m_Collected;
    // Kept texts among those before the body, by reference.
    std::vector<SharedPiece> m_CollectedShared;
    std::size_t m_nCollectedSharedSize = 0;
    bool m_bBodyCollected = false;
    std::string m_CollectedAfter;
};

// The process colours a line of the body asks for through its colour
// operator ("c m y k k", a tint "N k", custom colours, placed art).
unsigned ProcessColorsOfLine(std::string_view line);
