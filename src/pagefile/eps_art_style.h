// Whether a placed EPS file is art in the Illustrator style of PostScript:
// its paths and texts written one Illustrator operator a line after its
// setup, in its bounding box's own coordinates. Only such art can be read
// line by line, converted into page-file lines by the engine or merged into
// a page by the converter. Any other EPS (drawing with procedures of its
// own prolog, scaled by matrices of its own) can only be placed whole.
//
// The header comments tell: a "%%Creator:" naming Illustrator, or the
// comments "%AI5_..." and "%AI3_..." that Illustrator and the programs that
// write its format (this system's converter among them) put there.
//
// The header runs from the "%!PS-Adobe" line to "%%EndComments", or to the
// first line that is no header comment: a line that is not a comment (an
// empty line is passed over), or a comment of a later section
// ("%%BeginProlog", "%%EndProlog", "%%BeginSetup", "%%EndSetup", "%%Page:",
// "%%BeginDocument"). So the header has always ended when the art after
// the setup begins.
#pragma once

#include <string_view>

class CEpsArtStyle {
 public:
  // One line of the file from the start of its PostScript, without its line
  // end. Lines after the end of the header change nothing.
  void TakeLine(std::string_view line);
  // Whether the header has ended (with the line that ended it).
  bool HeadEnded() const { return m_bEnded; }
  // Whether the header read so far marks Illustrator art.
  bool IsIllustratorArt() const { return m_bIllustrator; }

  // Whether line ends the header, given the lines before it were the header.
  static bool EndsHead(std::string_view line);

 private:
  bool m_bEnded = false;
  bool m_bIllustrator = false;
};

// Whether the header at the start of text (the PostScript of a file from its
// first line; LF, CR LF or a lone CR end a line) marks Illustrator art. A
// header cut by the end of text counts as far as it goes.
bool IsIllustratorArt(std::string_view text);
