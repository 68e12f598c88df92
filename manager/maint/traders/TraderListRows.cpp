/*
 * Turns a station's record into the texts, sort results and colours of its row, without touching a
 * window. kTraderColumns ties the column ids to their text and compare functions, and Columns()
 * hands out the one table built from it. Expiry, status text and status colour all go through
 * EffectiveExpiry and IsExpired, so what a row says and how it is coloured agree. kLetters serves
 * both the attribute column and the legend, which keeps the two in the same order. Whatever
 * depends on the viewer or the day comes in as an argument; besides the constant tables nothing is
 * kept between calls.
 */
#include "manager/maint/traders/TraderListRows.h"

#include <cstdint>

#include "guilib/NumberText.h"
#include "guilib/TextIds.h"
#include "manager/core/services/CodeTexts.h"
#include "msglib/admin/StationMaintRqstMsg.h"
#include "platform/base/Numbers.h"
#include "platform/res/ResourceModule.h"

namespace TraderList {
namespace {

constexpr UINT kTextExpired = 3142;
constexpr UINT kTextLite = 7402;
constexpr UINT kTextTrainee = 7403;
// Features3: the lite or trainee rights, and the lite symbol limit shown.
constexpr int kExtendedRightsBit = 5;
constexpr int kLiteSymbolLimitBit = 4;
// Features: the symbol limit shown.
constexpr int kSymbolLimitBit = 27;
// Features4: a status-1 station only pending, not locked.
constexpr int kPendingBit = 20;

// The word is made unsigned before the shift, so a negative one, with bit 31 set, shifts in zeros.
// `bit` must lie in 0 to 31. For example, word 32 has only bit 5 set: shifted by 5 it leaves 1, so
// the answer is true.
bool HasBit(int word, int bit) { return ((static_cast<std::uint32_t>(word) >> bit) & 1u) != 0; }

int Sign(int value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }
// The double overload keeps differences smaller than 1: 0.25 gives 1, where a conversion to int
// would first cut it to 0 and call the rows equal.
int Sign(double value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }
int Ordinal(const CString& a, const CString& b) { return Sign(a.Compare(b.GetString())); }

// Dates stored as YYYYMMDD compare as numbers in calendar order. An empty date gives 0, which is
// why IsExpired tests for empty before it compares.
int ExpiryNumber(const CString& date) { return date.IsEmpty() ? 0 : OrvAtoi(date.Str()); }

// The limit a row shows, -1 for none.
int ShownSymbolLimit(const CStationItem& s) {
  // The lite right swaps both the flag and the value: Features3 and SymbolLimitLite take the place
  // of Features and SymbolLimit, with no falling back from one pair to the other. A limit of 0 is
  // still a limit and shows; -1 leaves the cell blank and sorts before 0.
  if (HasExtendedRights(s))
    return HasBit(s.Features3, kLiteSymbolLimitBit) ? s.SymbolLimitLite : -1;
  return HasBit(s.Features, kSymbolLimitBit) ? s.SymbolLimit : -1;
}

// LiteMode counts only together with the extended rights bit; without it, or with another code,
// the cell stays blank.
CString ModeText(const CStationItem& s) {
  if (!HasExtendedRights(s)) return {};
  if (s.LiteMode == 'L') return LoadResText(kTextLite);
  if (s.LiteMode == 'T') return LoadResText(kTextTrainee);
  return {};
}

// Expired takes the place of the station's own status text. With `today` left at 0 no date lies
// before it, so no row would read as expired.
CString StatusCellText(const CStationItem& s, const STraderListContext& ctx) {
  return IsExpired(s, ctx.today) ? LoadResText(kTextExpired) : CCodeTexts::StationStatusText(&s);
}

CString YesWhen(bool on) { return on ? LoadResText(kTextYesWord) : CString(); }

// The letters of the attribute column, in the order they are shown, and what sets each.
enum class LetterWord : unsigned char {
  // kF, kF2, kF3 and kRegion look up the row's bit in Features, Features2, Features3 and
  // RegionFlags. The kinds that test no bit ignore that number, and their rows hold 0.
  kF,
  kF2,
  kF3,
  kRegion,
  kAlways,
  kAcctMaint,
  kServerStop,  // F bit, and only when the login allows stopping stations
  // Depends on who looks at the list, not on the station: every row shows these letters or none
  // does.
  kSupervisorViewer,
  kNever,  // a row of the legend only
};
struct SLetter {
  // A string, not a character, because the later codes are double letters such as "BB".
  const char* letter;
  LetterWord word;
  int bit;
  UINT text;  // what the legend says of it
};
using W = LetterWord;
// The order here is the order on screen, in the column and in the legend. Upper and lower case are
// different rights ("B" is bit 6 of Features, "b" bit 27), and bits do not follow the alphabet:
// "f" is bit 3 of Features2 and "g" bit 1.
constexpr SLetter kLetters[] = {
    {"A", W::kAcctMaint, 0, 6980},
    {"B", W::kF, 6, 6981},
    {"C", W::kAlways, 0, 6982},
    {"D", W::kF, 2, 6983},
    {"E", W::kF, 3, 6984},
    {"F", W::kF, 4, 6985},
    {"G", W::kF, 5, 6986},
    {"H", W::kF, 1, 6987},
    {"J", W::kServerStop, 8, 6988},
    {"K", W::kSupervisorViewer, 0, 6989},
    {"L", W::kSupervisorViewer, 0, 6990},
    {"M", W::kF, 12, 6991},
    {"N", W::kF, 13, 6992},
    {"O", W::kF, 14, 6993},
    {"P", W::kF, 15, 6994},
    {"Q", W::kF, 16, 6995},
    {"R", W::kF, 17, 6996},
    {"S", W::kF, 18, 6997},
    {"T", W::kF, 20, 6998},
    {"U", W::kSupervisorViewer, 0, 6999},
    {"V", W::kF, 23, 7000},
    {"W", W::kF, 22, 7001},
    {"X", W::kF, 24, 7002},
    {"Y", W::kF, 25, 7003},
    {"a", W::kF, 26, 7004},
    {"b", W::kF, 27, 7005},
    {"c", W::kF, 28, 7006},
    {"d", W::kF, 29, 7007},
    {"e", W::kF2, 2, 7008},
    {"f", W::kF2, 3, 7009},
    {"g", W::kF2, 1, 7878},
    {"h", W::kF2, 4, 7010},
    {"i", W::kF2, 5, 7011},
    {"j", W::kF2, 6, 7012},
    {"k", W::kF, 19, 7013},
    {"l", W::kF2, 7, 7014},
    {"m", W::kF2, 11, 7015},
    {"n", W::kF2, 10, 7016},
    {"o", W::kF2, 9, 7017},
    {"p", W::kF2, 12, 7018},
    {"q", W::kF2, 14, 7019},
    {"r", W::kF2, 15, 7020},
    {"t", W::kF2, 17, 7021},
    {"u", W::kF2, 19, 7022},
    {"v", W::kRegion, 0, 7023},
    {"w", W::kRegion, 1, 7024},
    {"x", W::kRegion, 2, 7025},
    {"y", W::kRegion, 3, 7026},
    {"z", W::kF2, 22, 7322},
    {"1", W::kF2, 21, 7323},
    {"2", W::kF2, 23, 2630},
    {"3", W::kNever, 0, 2631},
    {"4", W::kF2, 25, 2632},
    {"5", W::kF2, 26, 7338},
    {"6", W::kF2, 27, 7340},
    {"7", W::kF2, 30, 7352},
    {"8", W::kF2, 0, 7386},
    {"9", W::kF, 30, 7390},
    {"BB", W::kF2, 13, 7393},
    {"CC", W::kF2, 16, 7397},
    {"DD", W::kF3, 6, 7879},
    {"EE", W::kF3, 7, 7880},
    {"FF", W::kF3, 12, 7881},
    {"GG", W::kF3, 13, 7882},
    {"HH", W::kF3, 14, 7883},
    {"II", W::kF3, 15, 7884},
    {"JJ", W::kF3, 16, 7885},
    {"KK", W::kF3, 17, 7886},
    {"LL", W::kF3, 18, 7887},
    {"MM", W::kF3, 19, 7888},
    {"NN", W::kF3, 20, 7889},
};

// Decides one letter for one station. LegendRows does not use it, so a new kind of letter that
// depends on the viewer needs a rule there as well.
bool LetterShown(const SLetter& l, const CStationItem& s, const STraderListContext& ctx) {
  switch (l.word) {
    case W::kF:
      return HasBit(s.Features, l.bit);
    case W::kF2:
      return HasBit(s.Features2, l.bit);
    case W::kF3:
      return HasBit(s.Features3, l.bit);
    case W::kRegion:
      return HasBit(s.RegionFlags, l.bit);
    case W::kAlways:
      return true;
    case W::kAcctMaint:
      return s.AllowAcctMaint;
    case W::kServerStop:
      return ctx.serverStop && HasBit(s.Features, l.bit);
    case W::kSupervisorViewer:
      return ctx.viewerType == 'S';
    case W::kNever:
      return false;
  }
  return false;
}

// ---- The cells of the table.
using Ctx = STraderListContext;
using Row = CStationItem;

// The text functions share one signature and the compare functions another, because the column
// table calls them all alike; an argument a cell has no use for stays unnamed.
CString StationCell(const Row& s, const Ctx&) { return s.Station; }
int StationOrder(const Row& a, const Row& b, const Ctx&) { return Ordinal(a.Station, b.Station); }
CString DescriptionCell(const Row& s, const Ctx&) { return s.Description; }
int DescriptionOrder(const Row& a, const Row& b, const Ctx&) {
  return Ordinal(a.Description, b.Description);
}
CString TraderTypeCell(const Row& s, const Ctx&) {
  // Codes other than 'B' and 'P' show blank. The sort below goes by the raw code instead of this
  // text.
  return s.TraderType == 'B' || s.TraderType == 'P' ? CCodeTexts::BillingCodeText(s.TraderType)
                                                    : CString();
}
int TraderTypeOrder(const Row& a, const Row& b, const Ctx&) {
  // Codes are subtracted as numbers: 'P' (80) against 'B' (66) gives 14, which Sign turns into 1,
  // so P sorts after B.
  return Sign(a.TraderType - b.TraderType);
}
CString StationTypeCell(const Row& s, const Ctx&) {
  return CCodeTexts::StationTypeText(s.StationType);
}
int StationTypeOrder(const Row& a, const Row& b, const Ctx&) {
  return Sign(a.StationType - b.StationType);
}
CString AcctMaintCell(const Row& s, const Ctx&) { return YesWhen(s.AllowAcctMaint); }
int AcctMaintOrder(const Row& a, const Row& b, const Ctx&) {
  // No counts as 0 and yes as 1, so stations without the right sort first.
  return Sign(static_cast<int>(a.AllowAcctMaint) - static_cast<int>(b.AllowAcctMaint));
}
CString ShareLimitCell(const Row& s, const Ctx&) {
  CString text;
  text.Format("%d", s.ShareLimit);
  return text;
}
int ShareLimitOrder(const Row& a, const Row& b, const Ctx&) {
  return Sign(a.ShareLimit - b.ShareLimit);
}
CString DollarLimitCell(const Row& s, const Ctx&) {
  return FormatCurrency(s.DollarLimit, true, false);
}
int DollarLimitOrder(const Row& a, const Row& b, const Ctx&) {
  return Sign(a.DollarLimit - b.DollarLimit);
}
int StatusOrder(const Row& a, const Row& b, const Ctx& ctx) {
  // Sorts by the text shown, so expired stations stand together whatever status they hold. This is
  // why the compare functions are given the context: the text depends on today.
  return Ordinal(StatusCellText(a, ctx), StatusCellText(b, ctx));
}
// Every row offers the chart; the flag still orders the column.
CString ChartCell(const Row&, const Ctx&) { return LoadResText(kTextYesWord); }
int ChartOrder(const Row& a, const Row& b, const Ctx&) {
  return Sign(static_cast<int>(a.Chart) - static_cast<int>(b.Chart));
}
CString ExpiryCell(const Row& s, const Ctx&) {
  const CString date = EffectiveExpiry(s);
  return date.IsEmpty() ? CString() : ToDateDisplayGui(date);
}
int ExpiryOrder(const Row& a, const Row& b, const Ctx&) {
  // Compares the stored YYYYMMDD text, where text order is date order; a displayed date that
  // begins with the month would sort wrongly. Stations without an expiry have an empty text and
  // come first.
  return Ordinal(EffectiveExpiry(a), EffectiveExpiry(b));
}
CString NotesCell(const Row& s, const Ctx&) { return s.Notes; }
int NotesOrder(const Row& a, const Row& b, const Ctx&) { return Ordinal(a.Notes, b.Notes); }
CString SymbolLimitCell(const Row& s, const Ctx&) {
  const int limit = ShownSymbolLimit(s);
  return limit >= 0 ? FormatInteger(limit) : CString();
}
int SymbolLimitOrder(const Row& a, const Row& b, const Ctx&) {
  return Sign(ShownSymbolLimit(a) - ShownSymbolLimit(b));
}
CString Bit1Cell(const Row& s, const Ctx&) { return YesWhen(HasBit(s.Features, 1)); }
int Bit1Order(const Row& a, const Row& b, const Ctx& ctx) {
  // Compares the shown texts, blank against the yes word, so stations without the bit come first.
  return Ordinal(Bit1Cell(a, ctx), Bit1Cell(b, ctx));
}
// Calls any two rows equal, so this column gives a sort nothing to go by.
int NoOrder(const Row&, const Row&, const Ctx&) { return 0; }
CString ModeCell(const Row& s, const Ctx&) { return ModeText(s); }
int ModeOrder(const Row& a, const Row& b, const Ctx&) { return Ordinal(ModeText(a), ModeText(b)); }

// The text fields that show as they are, sorted by their text.
template <CString CStationRecordFields::*Field>
CString FieldCell(const Row& s, const Ctx&) {
  // The field is a template argument, so each one gets its own plain function that the table can
  // point to. It works on a CStationItem because that class derives from CStationRecordFields.
  return s.*Field;
}
template <CString CStationRecordFields::*Field>
int FieldOrder(const Row& a, const Row& b, const Ctx&) {
  return Ordinal(a.*Field, b.*Field);
}
// Pairs the two functions above for one field, so that a column showing a stored text needs no
// code of its own, only an entry such as kFieldCells<&F::Firm>.
template <CString CStationRecordFields::*Field>
constexpr SColumnCells<Row, Ctx> kFieldCells{.text = &FieldCell<Field>,
                                             .compare = &FieldOrder<Field>};

using C = SColumn<Row, Ctx>;
using F = CStationRecordFields;
constexpr ColumnAlign kL = ColumnAlign::kLeft;
constexpr ColumnAlign kC = ColumnAlign::kCenter;
constexpr ColumnAlign kR = ColumnAlign::kRight;
constexpr int kOn = kShownAtStart;
constexpr int kOff = kHiddenAtStart;

// Sets the sample in the same call as the other fields, so each table entry stays one expression.
// A sample is either the number of a resource text or the literal text itself.
C TraderColumn(int id, UINT title, ColumnAlign align, int width, SColumnCells<Row, Ctx> cells,
               SColumnTitle sample) {
  C column{id, title, align, width, cells};
  column.sample = sample;
  return column;
}

// The entries follow the order of the Column enum, one for each id below kColumnCount; a new
// column needs its place in both. The attribute column gives no compare function, and kReserved
// gives no text function.
const C kTraderColumns[] = {
    TraderColumn(kStation, 2730, kL, kOn, {.text = &StationCell, .compare = &StationOrder}, 6843U),
    TraderColumn(kDescription, 3918, kL, kOn,
                 {.text = &DescriptionCell, .compare = &DescriptionOrder}, 7042U),
    TraderColumn(kTraderType, 4541, kL, kOn, {.text = &TraderTypeCell, .compare = &TraderTypeOrder},
                 3067U),
    TraderColumn(kStationType, 7043, kL, kOn,
                 {.text = &StationTypeCell, .compare = &StationTypeOrder}, 3456U),
    TraderColumn(kAcctMaint, 7044, kC, kOn, {.text = &AcctMaintCell, .compare = &AcctMaintOrder},
                 kTextYesWord),
    TraderColumn(kShareLimit, 7045, kR, kOn, {.text = &ShareLimitCell, .compare = &ShareLimitOrder},
                 "123456"),
    TraderColumn(kDollarLimit, 7046, kR, kOn,
                 {.text = &DollarLimitCell, .compare = &DollarLimitOrder}, "123456.78"),
    TraderColumn(kStatus, 2722, kL, kOn, {.text = &StatusCellText, .compare = &StatusOrder}, 5725U),
    TraderColumn(kChart, 3024, kC, kOn, {.text = &ChartCell, .compare = &ChartOrder}, kTextYesWord),
    TraderColumn(kAttributes, 7047, kL, kOff, {.text = &AttributeLetters}, "ABCDEFGH"),
    TraderColumn(kExpiry, 7048, kL, kOff, {.text = &ExpiryCell, .compare = &ExpiryOrder},
                 "12/28/1970"),
    TraderColumn(kNotes, 7049, kL, kOff, {.text = &NotesCell, .compare = &NotesOrder}, "ABCDEFGH"),
    TraderColumn(kFirm, 6613, kL, kOff, kFieldCells<&F::Firm>, "ABCDEFGH"),
    TraderColumn(kSymbolLimit, 7336, kR, kOff,
                 {.text = &SymbolLimitCell, .compare = &SymbolLimitOrder}, "123456"),
    TraderColumn(kUser1, 7086, kL, kOff, kFieldCells<&F::User1>, "ABCDEFGH"),
    TraderColumn(kBit1, 7325, kC, kOff, {.text = &Bit1Cell, .compare = &Bit1Order}, "Y"),
    TraderColumn(kUser2, 7087, kL, kOff, kFieldCells<&F::User2>, "ABCDEFGH"),
    TraderColumn(kUser3, 7088, kL, kOff, kFieldCells<&F::User3>, "ABCDEFGH"),
    TraderColumn(kUser4, 7089, kL, kOff, kFieldCells<&F::User4>, "ABCDEFGH"),
    TraderColumn(kUser5, 7090, kL, kOff, kFieldCells<&F::User5>, "ABCDEFGH"),
    TraderColumn(kReserved, 7382, kC, kOff, {.compare = &NoOrder}, kTextYesWord),
    TraderColumn(kFirm2, 7398, kL, kOff, kFieldCells<&F::Firm2>, "ABCDEFGH"),
    TraderColumn(kFirm3, 7399, kL, kOff, kFieldCells<&F::Firm3>, "ABCDEFGH"),
    TraderColumn(kFirm4, 7400, kL, kOff, kFieldCells<&F::Firm4>, "ABCDEFGH"),
    TraderColumn(kFirm5, 7401, kL, kOff, kFieldCells<&F::Firm5>, "ABCDEFGH"),
    TraderColumn(kMode, 4545, kL, kOff, {.text = &ModeCell, .compare = &ModeOrder}, "ABCDEFGH"),
};

// Colours as red, green, blue.
constexpr COLORREF Rgb(int r, int g, int b) {
  // Red goes in the lowest byte and blue in the third, as Windows lays out a COLORREF: Rgb(255,
  // 192, 192) is 0xC0C0FF. Each part must be 0 to 255, or it spills into its neighbour.
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
         (static_cast<COLORREF>(b) << 16);
}

}  // namespace

const Table& Columns() {
  // Built on the first call and shared from then on, so callers may hold on to the reference.
  static const Table table(kTraderColumns, {[](const CStationItem&) { return true; }, nullptr});
  return table;
}

bool HasExtendedRights(const CStationItem& station) {
  return HasBit(station.Features3, kExtendedRightsBit);
}

CString EffectiveExpiry(const CStationItem& station) {
  // With the extended rights an empty lite date means no expiry at all; ExpireDate is not used in
  // its place.
  return HasExtendedRights(station) ? station.ExpireDateLite : station.ExpireDate;
}

bool IsExpired(const CStationItem& station, int today) {
  const CString expiry = EffectiveExpiry(station);
  // Status 1 is left out, so such a station keeps its own status text and colour however old its
  // date is. The comparison is strict: on the expiry day itself the station is not yet expired.
  return station.Status != 1 && !expiry.IsEmpty() && today > ExpiryNumber(expiry);
}

bool IsLockedRow(const CStationItem& station) {
  return station.Status == 1 && !HasBit(station.Features4, kPendingBit);
}

// Walks kLetters once and puts a blank between codes, which keeps "B B" apart from "BB". With
// Features 68 (bits 6 and 2), the other words 0, no account maintenance and a viewer other than
// 'S', the result is "B C D": C is always there.
CString AttributeLetters(const CStationItem& station, const STraderListContext& ctx) {
  CString letters;
  for (const SLetter& letter : kLetters) {
    if (!LetterShown(letter, station, ctx)) continue;
    if (!letters.IsEmpty()) letters += ' ';
    letters += letter.letter;
  }
  return letters;
}

// Looks only at the viewer, never at a station, so the legend also explains letters no listed row
// has at the moment, and code "3", which the column never shows.
std::vector<SLegendRow> LegendRows(const STraderListContext& ctx) {
  std::vector<SLegendRow> rows;
  for (const SLetter& letter : kLetters) {
    if (letter.word == W::kServerStop && !ctx.serverStop) continue;
    // K and L say what a super manager's list shows; U is explained to everyone.
    if (letter.word == W::kSupervisorViewer && ctx.viewerType != 'S' &&
        CString(letter.letter) != "U") {
      // Only K and L end up here. The test goes through CString because comparing two plain
      // character pointers would compare addresses, not letters.
      continue;
    }
    rows.push_back({letter.letter, letter.text});
  }
  return rows;
}

bool IsListedFor(char viewerType, const CStationItem& station) {
  // Only an 'M' viewer is restricted, to stations of type 'T'; any other viewer type lists every
  // station.
  return viewerType != 'M' || station.StationType == 'T';
}

SThemeColours ThemeColours(int theme) {
  // The values are given by position and must follow the member order of SThemeColours, from
  // status1 to background. Both row colours and the background start as 0 and are filled in below.
  SThemeColours c{Rgb(192, 104, 192),
                  Rgb(255, 255, 0),
                  Rgb(255, 192, 192),
                  Rgb(255, 255, 255),
                  0,
                  0,
                  Rgb(0, 255, 0),
                  Rgb(0, 0, 0),
                  0};
  // For white or pale rows: the text turns black and the status colours darker, since the bright
  // starting ones would hardly show on white.
  const auto light = [&c](COLORREF even, COLORREF odd) {
    c.even = even;
    c.odd = odd;
    c.text = Rgb(0, 0, 0);
    c.status0 = Rgb(0, 128, 0);
    c.status1 = Rgb(131, 75, 131);
    c.status2 = Rgb(128, 128, 0);
    c.expired = Rgb(255, 0, 0);
    c.grid = Rgb(192, 192, 192);
  };
  // Odd rows are black; the text and the three status colours keep their starting values.
  const auto dark = [&c](COLORREF even, COLORREF grid) {
    c.even = even;
    c.odd = Rgb(0, 0, 0);
    c.expired = Rgb(255, 96, 96);
    c.grid = grid;
  };
  // Themes 1 to 5 change just the two row colours and keep the black grid. Theme 10 has no case of
  // its own: it is the default, with every row black.
  switch (theme) {
    case 1:
      c.even = Rgb(58, 110, 165);
      c.odd = Rgb(35, 66, 101);
      break;
    case 2:
      c.even = Rgb(0, 0, 204);
      c.odd = Rgb(0, 0, 148);
      break;
    case 3:
      c.even = Rgb(88, 128, 120);
      c.odd = Rgb(131, 75, 131);
      break;
    case 4:
      c.even = Rgb(150, 130, 92);
      c.odd = Rgb(101, 87, 63);
      break;
    case 5:
      c.even = Rgb(58, 112, 58);
      c.odd = Rgb(33, 63, 33);
      break;
    case 6:
      c.even = Rgb(0, 64, 0);
      c.odd = Rgb(0, 0, 0);
      c.grid = Rgb(80, 80, 80);
      break;
    case 7:
      light(Rgb(255, 255, 255), Rgb(224, 224, 224));
      break;
    case 8:
      dark(Rgb(64, 0, 0), Rgb(64, 64, 64));
      break;
    case 9:
      dark(Rgb(0, 0, 64), Rgb(64, 64, 64));
      break;
    case 11:
      light(Rgb(255, 255, 255), Rgb(255, 255, 255));
      break;
    default:
      dark(Rgb(0, 0, 0), Rgb(64, 64, 64));
      break;
  }
  // Has to follow the switch, which sets c.odd. Theme 7 is the exception because its odd rows are
  // grey while the empty area is white.
  c.background = theme == 7 ? Rgb(255, 255, 255) : c.odd;
  return c;
}

COLORREF StatusColour(const CStationItem& station, const SThemeColours& colours, int today) {
  // Tested before the status, in the same order as StatusCellText, so the colour matches the word.
  // An unknown status takes the row's ordinary text colour.
  if (IsExpired(station, today)) return colours.expired;
  switch (station.Status) {
    case 0:
      return colours.status0;
    case 1:
      return colours.status1;
    case 2:
      return colours.status2;
    default:
      return colours.text;
  }
}

void ApplyUpdate(CStationItem& record, const CStationMaintRqstMsg& update) {
  // The server's and the login's fields are the record's own.
  const CString serverId = record.ServerId;
  const bool chart = record.Chart;
  // Copies the whole block of shared fields at once, so a field added to CStationRecordFields is
  // taken over without a change here. The two values saved above are put back right after.
  static_cast<CStationRecordFields&>(record) = update;
  record.ServerId = serverId;
  record.Chart = chart;
  // An empty routing list alone does not mean "remove": without NoDest the record keeps its
  // routing. With NoDest and no items the old routing is cleared and nothing takes its place.
  if (update.NoDest || !update.RoutingItems.empty()) {
    record.RoutingItems.clear();
    for (const auto& item : update.RoutingItems) {
      // Each item is cloned, because the update keeps its own; null entries are skipped.
      if (item) record.RoutingItems.push_back(std::make_unique<CRoutingItem>(*item));
    }
  }
}

CString CopyLine(std::span<const CString> cells, std::span<const int> widths) {
  CString line;
  // Stops at the shorter of the two spans, so a cell without a width is not copied.
  for (std::size_t position = 0; position < cells.size() && position < widths.size(); ++position) {
    if (widths[position] <= 0) continue;
    // The test is on the position, not on whether the line is still empty. Cells A, B, C with
    // widths 50, 0, 50 give A, tab, C; with widths 0, 50, 50 the line begins with a tab before B.
    if (position > 0) line += '\t';
    line += cells[position];
  }
  return line;
}

}  // namespace TraderList
