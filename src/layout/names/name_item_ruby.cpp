// Ruby of a personal name: taken out of the values as markup or read from
// the ruby items, and written after the name line at the character
// positions the line writer reported.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "control/run_state.h"
#include "geometry/db_relation.h"
#include "layout/names/name_item.h"
#include "layout/names/name_layouts.h"
#include "layout/text/cdb_txt_style.h"
#include "layout/text/line_composer.h"
#include "measure/opentype_adj.h"
#include "measure/pitch_space_code.h"
#include "pagefile/out_file_vusk.h"
#include "util/number_util.h"

namespace {

// The text after the leading run of digits and the two bracket characters,
// up to close (or to the end when close is 0); *size is the number in the
// run.
std::string BracketText(std::string_view value, char open, char close, int* size) {
  size_t i = 0;
  while (i < value.size() && (value[i] == open || value[i] == close ||
                              (value[i] >= '0' && value[i] <= '9')))
    ++i;
  if (size) *size = StrToInt(value.substr(value.empty() ? 0 : 1));
  std::string_view rest = value.substr(i);
  if (close != 0 && open != '{') {
    const size_t end = rest.find(close);
    if (end != std::string_view::npos) rest = rest.substr(0, end);
  }
  return std::string(rest);
}

// Takes the spacing off both ends of a line; the offsets of the blanks
// follow the text. The spaces a line break leaves at a line's ends stand
// between that line and the next, and are no room of either.
void TrimLineEnds(std::string& text, std::vector<std::pair<int, size_t>>* blanks) {
  size_t first = text.size(), end = 0;
  for (size_t pos = 0; pos < text.size();) {
    const TextUnit u = UnitAt(text, pos);
    if (!IsNameSpacing(text, pos, u)) {
      first = std::min(first, pos);
      end = pos + u.len;
    }
    pos += u.len;
  }
  if (first >= end) return;
  text = text.substr(first, end - first);
  for (auto& blank : *blanks) blank.second -= first;
}

}  // namespace

void CNameItem::ParseRubyMarkup(std::string& part, bool store) {
  enum { kNormal, kGroup, kReading } mode = kNormal;
  std::string kept;
  std::string reading;
  bool stored = false;
  for (size_t i = 0; i < part.size(); ++i) {
    const char c = part[i];
    if (mode == kReading) {
      if (c == '}') {
        if (store) {
          m_Ruby.push_back(reading);
          stored = true;
        }
        reading.clear();
        mode = kNormal;
      } else {
        reading += c;
      }
      continue;
    }
    if (c == '{') {
      mode = kGroup;
    } else if (c == '!') {
      mode = kReading;
    } else if (c == '}') {
      // A group without a reading: an empty ruby text holds its place.
      m_Ruby.emplace_back();
      mode = kNormal;
    } else {
      kept += c;
    }
  }
  part = std::move(kept);
  if (stored) m_nRubyMode = kRubyMarkup;
}

void CNameItem::ReadRubyItems() {
  if (m_pSurRuby) {
    std::string sur;
    m_pSurRuby->GetValue(sur);
    std::string giv;
    if (m_pGivRuby) m_pGivRuby->GetValue(giv);
    const char lead = sur.empty() ? 0 : sur[0];
    int size = 0;
    if (lead == '{') {
      m_Ruby.assign(1, BracketText(sur, '{', '}', &size));
      if (m_pGivRuby) m_Ruby[0] += BracketText(giv, '{', '}', nullptr);
      m_nRubyMode = kRubyWhole;
      m_nRubySize = size;
    } else if (lead == '[' || lead == '<') {
      const char close = lead == '[' ? ']' : '>';
      m_Ruby.assign(1, BracketText(sur, lead, close, &size));
      m_Ruby.push_back(m_pGivRuby ? BracketText(giv, lead, close, nullptr) : std::string());
      m_nRubyMode = lead == '[' ? kRubyParts : kRubyStart;
      m_nRubySize = size;
    }
  }
  if (m_nRubyMode != kRubyNone) {
    if (m_pSurRuby) m_pSurRuby->SetBoxFlag(1);
    if (m_pGivRuby) m_pGivRuby->SetBoxFlag(1);
  }
}

CStdItem* CNameItem::FirstRubyItem() const { return m_pSurRuby ? m_pSurRuby : m_pGivRuby; }

double CNameItem::GetRubyCharSize() {
  CdbTxtStyle* style = GetStyle();
  if (!style) return 0.0;
  const double size = style->GetCurSize();
  const char kind = style->GetHenkeiKind();
  const bool tate = IsTate() != 0;
  if ((kind == 'C' && !tate) || (kind == 'H' && tate)) return size * style->GetCurRate();
  return size;
}

void CNameItem::WriteRubyStyle(COutFileVusk& writer, double* offset) {
  *offset = 0.0;
  CStdItem* ruby = FirstRubyItem();
  if (!ruby || !ruby->GetStyle()) return;
  char bp[2] = {ruby->GetTextPos()[0], ruby->GetTextPos()[1]};
  if (IsTate())
    bp[0] = 'M';
  else
    bp[1] = 'C';
  const CCmykColor* color =
      ruby->GetItemColor() ? ruby->GetItemColor() : ruby->GetStyle()->GetColor();
  ruby->GetStyle()->WriteStyleTags(writer, bp, color, 0);
  writer.WriteTaTags();
}

void CNameItem::WriteNameRuby(COutFileVusk& writer, double offset) {
  CStdItem* ruby = FirstRubyItem();
  if (!ruby || m_RubyLines.empty() || m_Ruby.empty()) return;
  const bool tate = IsTate() != 0;
  CDblPoint p;
  ruby->GetCurPos(&p);
  double o = offset;
  if (CdbRelation* rel = ruby->GetRelation(tate ? 0 : 1)) o += rel->GetOffset();
  double star = 0.0;
  if (CdbTxtStyle* style = GetStyle()) {
    double value = 0.0;
    if (g_OpenTypeTbl.GetStarValue(style->GetFontJ().c_str(), &value) && value != 0.0) {
      const double size = style->GetCurSize();
      const char kind = style->GetHenkeiKind();
      const double rate = style->GetCurRate();
      const double height = kind == 'H' ? size * rate : size;
      const double width = kind == 'C' ? size * rate : size;
      star = value * (tate ? height : width);
    }
  }
  // The ruby item places the ruby of the first line; the ruby of a later
  // line stands beyond its own line's edge as far as that ruby stands
  // beyond the name's box (the lines keep room for it between them,
  // WiderLines), never over the line before.
  const double cross = tate ? p.x + o : p.y + o;
  LaterReading later;
  const bool placed = LaterReadingPlace(&later);
  auto put = [&](double along, size_t line, const std::string& text) {
    // A part without a reading (a name of one part read by two ruby
    // items) writes no empty text.
    if (text.empty()) return;
    along += star;
    double at = cross + m_RubyLines[line].cross - m_RubyLines.front().cross;
    if (line > 0 && placed) at = m_RubyLines[line].edge + later.beyond + later.anchor;
    if (tate)
      writer.WriteNameText(at, along, text.c_str());
    else
      writer.WriteNameText(along, at, text.c_str());
  };
  // The centre of character k (1 = the first) along the writing direction,
  // and the line it stands on.
  auto charAt = [&](int k, double* out, size_t* line) {
    if (k < 1 || static_cast<size_t>(k) > m_RubyChars.size()) return false;
    const size_t i = static_cast<size_t>(k) - 1;
    *out = m_RubyChars[i];
    *line = 0;
    while (*line + 1 < m_RubyLines.size() && m_RubyLines[*line + 1].first <= i) ++*line;
    return true;
  };
  const double sign = tate ? -1.0 : 1.0;  // a vertical name runs downward
  const double charSize = GetRubyCharSize();
  // Where a line begins along the writing direction and how long it is.
  // A name on one line is as long as the writer made it (its fixed length);
  // a line that holds only some of the name's characters, and a part laid
  // out alone between its spaces, reach from the first character to the
  // last.
  auto span = [&](size_t line, double* start, double* length) {
    const RubyLine& l = m_RubyLines[line];
    *start = l.start;
    *length = l.length;
    if ((m_RubyLines.size() == 1 && !m_bOnePart) || l.count == 0) return;
    const double first = m_RubyChars[l.first], last = m_RubyChars[l.first + l.count - 1];
    *start = first - sign * charSize / 2;
    *length = std::fabs(last - first) + charSize;
  };
  double at = 0.0, start = 0.0, length = 0.0;
  size_t line = 0;
  switch (m_nRubyMode) {
    case kRubyMarkup:
      writer.SetTaTt(0, 0, 0);
      for (size_t i = 0; i < m_Ruby.size(); ++i)
        if (charAt(static_cast<int>(i) + 1, &at, &line)) put(at, line, m_Ruby[i]);
      break;
    case kRubyWhole: {
      // Over the name's first line.
      span(0, &start, &length);
      const double w = m_nRubySize * length / 100.0;
      if (m_nRubySize > 0)
        writer.SetTaTt('T', w, 0);
      else
        writer.SetTaTt(0, 0, 0);
      put(start + sign * length / 2, 0, m_Ruby[0]);
      break;
    }
    case kRubyParts: {
      // One text centred over each part, spread over its share: the
      // surname's characters on the line of its first, the given name's on
      // the line of its last.
      auto part = [&](int first, int count, const std::string& text, bool fromEnd) {
        if (count <= 0) return;
        if (count == 1) {
          writer.SetTaTt(0, 0, 0);
          if (charAt(first, &at, &line)) {
            writer.WriteTaBp(tate ? 'M' : 0, tate ? 0 : 'C');
            put(at, line, text);
          }
          return;
        }
        double a = 0.0, b = 0.0;
        size_t la = 0, lb = 0;
        if (!charAt(first, &a, &la) || !charAt(first + count - 1, &b, &lb)) return;
        const RubyLine& l = m_RubyLines[fromEnd ? lb : la];
        if (fromEnd && la != lb) a = m_RubyChars[l.first];
        if (!fromEnd && la != lb) b = m_RubyChars[l.first + l.count - 1];
        line = fromEnd ? lb : la;
        span(line, &start, &length);
        const double len = std::fabs(b - a) + charSize;
        if (m_nRubySize > 0)
          writer.SetTaTt('T', m_nRubySize * len / 100.0, 0);
        else
          writer.SetTaTt(0, 0, 0);
        writer.WriteTaBp(tate ? 'M' : 0, tate ? 0 : 'C');
        put(fromEnd ? start + sign * (length - len / 2) : start + sign * len / 2, line, text);
      };
      part(1, m_nSurCount, m_Ruby[0], false);
      if (m_Ruby.size() > 1) part(m_nSurCount + 1, m_nGivCount, m_Ruby[1], true);
      break;
    }
    case kRubyStart: {
      writer.SetTaTt(0, 0, 0);
      writer.WriteTaBp(tate ? 'T' : 0, tate ? 0 : 'L');
      span(0, &start, &length);
      put(start, 0, m_Ruby[0]);
      if (m_Ruby.size() > 1 && charAt(m_nSurCount + 1, &at, &line)) {
        const double half = GetStyle() ? GetStyle()->GetCurSize() / 2 : 0.0;
        put(at - sign * half, line, m_Ruby[1]);
      }
      break;
    }
    default: break;
  }
}

bool CNameItem::LaterReadingPlace(LaterReading* out) {
  CStdItem* ruby = FirstRubyItem();
  if (!ruby || !ruby->GetStyle() || m_nRubyMode == kRubyNone) return false;
  const bool tate = IsTate() != 0;
  CdbRelation* rel = ruby->GetRelation(tate ? 0 : 1);
  // Only a ruby item placed against the name tells where its reading
  // stands from the name's box.
  if (!rel || rel->GetRefObj() != this) return false;
  CDblPoint box, own;
  GetSize(&box);
  ruby->GetSize(&own);
  const double deep = tate ? box.x : box.y;
  const double rubyDeep = tate ? own.x : own.y;
  const double off = rel->GetOffset();
  // From the name's edge on the readings' side (its top; its right
  // vertically) to the point of the name the ruby item is placed against,
  // to the ruby item's near side, and to the point its reading is set at
  // (the ruby item's offset counted once more, as the first line's reading
  // is).
  const char ref = rel->GetRefChar(), mine = rel->GetOwnChar();
  const char far = tate ? 'R' : 'T', mid = tate ? 'C' : 'M';
  const double at = ref == far ? 0.0 : ref == mid ? -deep / 2 : -deep;
  const double nearSide =
      at + off - (mine == far ? rubyDeep : mine == mid ? rubyDeep / 2 : 0.0);
  CdbTxtStyle* style = ruby->GetStyle();
  const char kind = style->GetHenkeiKind();
  const bool deformed = tate ? kind == 'C' : kind == 'H';
  out->across = style->GetCurSize() * (deformed ? style->GetCurRate() : 1.0);
  const char letter = tate ? ruby->GetTextPos()[1] : ruby->GetTextPos()[0];
  out->anchor = letter == far ? out->across : letter == mid ? out->across / 2 : 0.0;
  out->beyond = std::max(nearSide + off, 0.0);
  return true;
}

double CNameItem::LaterReadingRoom() {
  LaterReading later;
  if (!LaterReadingPlace(&later)) return 0.0;
  return later.beyond + later.across;
}

CNameItem::WiderLines::WiderLines(CNameItem& name) {
  CdbTxtStyle* style = name.GetStyle();
  const double room = name.LaterReadingRoom();
  if (!style || room <= 0.0) return;
  const char kind = style->GetHenkeiKind();
  const bool deformed = name.IsTate() ? kind == 'C' : kind == 'H';
  const double across = style->GetCurSize() * (deformed ? style->GetCurRate() : 1.0);
  double pitch = style->GetLinePitch(across);
  if (pitch <= 0.0) pitch = across;
  const double gap = pitch - across;
  if (gap >= room) return;
  m_pStyle = style;
  m_cKind = style->GetLineKind();
  m_dVal = style->GetLineVal();
  SetPitch(style, 'G', room);
}

CNameItem::WiderLines::~WiderLines() {
  if (m_pStyle) SetPitch(m_pStyle, m_cKind, m_dVal);
}

void CNameItem::WiderLines::SetPitch(CdbTxtStyle* style, char kind, double value) {
  char buf[64];
  char* end = buf;
  if (kind) *end++ = kind;
  *end++ = ',';
  end = std::to_chars(end, buf + sizeof buf - 1, value).ptr;
  *end = 0;
  style->SetLinePitchText(buf);
}

void CNameItem::NoteRubyLine(double cross, double edge, const std::vector<size_t>& offsets) {
  if (m_Points.empty()) return;
  RubyLine line;
  line.start = m_Points[0].x;
  line.length = m_Points[0].y;
  line.cross = cross;
  line.edge = edge;
  line.first = m_RubyChars.size();
  const bool tate = IsTate() != 0;
  size_t count = m_Points.size() - 1;
  if (offsets.size() < count) {
    // A line written as one run reports the centres of all the name's
    // characters over its length; when it holds only some of them, they
    // are spread over it alike.
    count = offsets.size();
    const double along = GetRubyCharSize();
    const double step =
        count >= 2 ? along + (line.length - static_cast<double>(count) * along) / (count - 1) : along;
    const double sign = tate ? -1.0 : 1.0;
    for (size_t k = 0; k < count; ++k)
      m_RubyChars.push_back(line.start + sign * (along / 2 + static_cast<double>(k) * step));
  } else {
    for (size_t k = 1; k < m_Points.size(); ++k) m_RubyChars.push_back(tate ? m_Points[k].y : m_Points[k].x);
  }
  line.count = count;
  m_RubyLines.push_back(line);
}

void CNameItem::WriteRuby() {
  if (m_RubyLines.empty()) return;
  double offset = 0.0;
  WriteRubyStyle(g_OutFile, &offset);
  WriteNameRuby(g_OutFile, offset);
  m_RubyLines.clear();
  m_RubyChars.clear();
}

int CNameItem::OutputItem() {
  m_bLineBase = false;
  m_RubyLines.clear();
  m_RubyChars.clear();
  const WiderLines wider(*this);
  const int result = CStdItem::OutputItem();
  // A name whose last lines found no room: the ruby of the lines written.
  if (result == 0) WriteRuby();
  return result;
}

int CNameItem::LineMode(int flag, bool partOfName) const {
  // The spread of type 1 and the even gaps of type 4 are reckoned for the
  // whole name on one line: a line that holds only some of its characters
  // is set by its own, its spaces taking the room its characters leave
  // (never less than none), as the other layouts set every line. So is a
  // name of one part, laid out alone.
  const int spacing = static_cast<int>(static_cast<unsigned>(flag) >> 16);
  const bool placedEach = (flag & kNameLaidOut) != 0 && (flag & kNameLongForm) == 0;
  if (m_bOnePart && placedEach) return flag & 0xFFFF;
  if (partOfName && placedEach && (spacing == 1 || spacing == 4)) return flag & 0xFFFF;
  return flag;
}

bool CNameItem::SetByOwnCharacters(int mode) {
  const int spacing = static_cast<int>(static_cast<unsigned>(mode) >> 16);
  return (mode & kNameLaidOut) != 0 && (mode & kNameLongForm) == 0 && spacing != 1 &&
         spacing != 4 && spacing != 10;
}

int CNameItem::OutputLine(double x, double y, CLineComposer& composer, const std::string& prefix,
                          int from, int to) {
  const int flag = GetNameFlag();
  if (flag == 0) return CStdItem::OutputLine(x, y, composer, prefix, from, to);
  // A recorded external character stands in the line as a space of the
  // name itself ("＾"): the writer places it like the name's other
  // characters (an ideographic space would be spacing between them) and
  // prints it blank; its figure then goes onto its cell.
  std::vector<std::pair<int, size_t>> blanks;
  std::string text = LineTextWithBlanks(composer, from, to, "＾", &blanks);
  const int total = m_nSurCount + m_nGivCount;
  const bool partOfName = CountLineChars(text) < total;
  const int mode = LineMode(flag, partOfName);
  if (partOfName && SetByOwnCharacters(mode)) TrimLineEnds(text, &blanks);
  const double natural = composer.GetCurLen();
  g_OutFile.SetTaLineLen(natural);
  // The writer places the characters of a line from its start and leaves
  // that base point in force; the item's next line is set by the item's
  // own base point again, as its position was reckoned from it.
  const char* bp = g_OutFile.TextAttr().m_cBasePos;
  if (m_bLineBase && bp[0] == m_cLeftBase[0] && bp[1] == m_cLeftBase[1] &&
      (bp[0] != m_cLineBase[0] || bp[1] != m_cLineBase[1])) {
    g_OutFile.SetTaBasePos(m_cLineBase);
    g_OutFile.WriteTaTags();
  }
  m_cLineBase[0] = bp[0];
  m_cLineBase[1] = bp[1];
  // The base point the line is set by, before the writer places the
  // characters from their start.
  const char base[2] = {bp[0] ? bp[0] : 'B', bp[1] ? bp[1] : 'L'};
  m_Points.clear();
  const bool ruby = m_nRubyMode != kRubyNone;
  std::vector<size_t> offsets;
  g_OutFile.WriteTextLine(x, y, text, natural, m_dFixedLen, total, m_Points, mode, nullptr,
                          blanks.empty() && !ruby ? nullptr : &offsets);
  m_cLeftBase[0] = bp[0];
  m_cLeftBase[1] = bp[1];
  m_bLineBase = true;
  // A figure that cannot be copied is reported; the name goes on, as a
  // text line does.
  if (!blanks.empty()) PlaceGaijiOnCells(CDblPoint(x, y), base, composer, blanks, offsets);
  const double len = m_dFixedLen != 0.0 ? m_dFixedLen : natural;
  if (composer.GetDir() == 'T')
    WidenDrawBox(x, y - len, x + composer.GetCharAcross(), y);
  else
    WidenDrawBox(x, y, x + len, y + composer.GetCharAcross());
  if (ruby) {
    // The ruby is written once, after the name's last line, so that every
    // line is set in the name's own style. A line's edge on the readings'
    // side (its top; its right vertically), from its base point.
    const double across = composer.GetCharAcross();
    const char letter = IsTate() ? base[1] : base[0];
    const double edge = IsTate() ? x + (letter == 'R' ? 0.0 : letter == 'C' ? across / 2 : across)
                                 : y + (letter == 'T' ? 0.0 : letter == 'M' ? across / 2 : across);
    NoteRubyLine(IsTate() ? x : y, edge, offsets);
    if (to >= static_cast<int>(GetValueText().size())) WriteRuby();
  }
  return 0;
}
