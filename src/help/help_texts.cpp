/*
 * Defines the texts of the help screens as compile-time constants and checks their layout while
 * compiling. The drawing code writes rows one after another without placing the cursor, so a row
 * of another width would shift all that follows; each screen table is therefore followed by a
 * width check. Further checks tie the places of the links in the text to the columns where the
 * pages paint them again. The header's extern declarations must be seen first: they give these
 * constants external linkage, which constexpr alone would not.
 */
#include "help/help_texts.h"

namespace {

// One whole empty row. Its width is checked together with the index rows that use it.
constexpr std::string_view kBlank =
    "                                                                        ";

// A template because the index has 17 rows and a page 8. size() counts bytes, which equals columns
// here since code page 437 has one byte per character. It also catches a forgotten row: an array
// with too few initialisers is filled up with empty views, whose size is 0, while one row too many
// does not compile at all.
template <typename Rows> constexpr bool allRowsFit(const Rows& rows)
{
    for (std::string_view row : rows) {
        if (row.size() != 72) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The pieces are 23, 26, 3, 16 and 4 characters long, 72 together. A longer version number or
// notice must be made up for elsewhere, or the address leaves its column.
constexpr std::string_view kProgramLine = "    Wexel Updater 1.9  "
                                          "(c) 2024 Wexel Software BV"
                                          " - "
                                          "https://wexel.nl"
                                          "    ";
// This proves only the total. Two pieces could change by opposite amounts and still give 72, so
// the checks below also pin the single places.
static_assert(kProgramLine.size() == 72);
// The version comes from the build (project VERSION in CMakeLists.txt).
static_assert(kProgramLine.starts_with("    Wexel Updater " WEXEL_VERSION "  "),
              "the program line must name the version of the build");
// Offsets count from 0 and screen columns from 1, so the dash with its blanks is in columns 50 to
// 52.
static_assert(kProgramLine.substr(49, 3) == " - ");
// Offset 52 is column 53, where the help pages write the same address again in the link colour. If
// the two drifted apart, the old text would show beside the link.
static_assert(kProgramLine.substr(52, 16) == kMakerAddress);

// Row i of this table is screen row 3 + i, so the first entry, at 4, is on row 7 and the last, at
// 16, on row 19. The arrows are in columns 67 and 68. In the entry with the accented letters the
// arrow looks 12 places too far right in the source, because each of the four bytes is written
// with four characters.
constexpr std::array<std::string_view, 17> kHelpIndexRows = {
    "    Kies met pijl-op/pijl-neer een item en open deze met pijl-rechts.   ",
    kBlank,
    kBlank,
    kBlank,
    "    - Introductie. Wat is Wexel Updater?                          ->    ",
    kBlank,
    "    - Wat is een profiel, en hoe maakt u die?                     ->    ",
    kBlank,
    "    - Hoe haalt u de tekst op?                                    ->    ",
    kBlank,
    "    - Wisselen van profiel                                        ->    ",
    kBlank,
    "    - Andere editor instellen                                     ->    ",
    kBlank,
    "    - Speciale tekens zoals: \xA0 \xA2 \xA1 \x94                              ->    ",
    kBlank,
    "    - Toetsen: Ctrl in plaats van Insert, groter, contrast        ->    ",
};
static_assert(allRowsFit(kHelpIndexRows));

// As on every page, the eight lines go to the odd rows 3 to 17, and the drawing code puts the
// blank rows between them. A line therefore holds no line end, only blanks up to column 72.
constexpr HelpPageText kIntroductionText = {
    "    Met Wexel Updater kunnen stukken tekst van een webpage opgehaald    ",
    "    worden, makkelijk bewerkt en automatisch weer teruggezet worden.    ",
    "    De webpage moet 1 keer voorbereid worden, daarna kan een kind de    ",
    "    was doen.  Er kunnen meerdere stukken tekst per webpagina worden    ",
    "    opgehaald, die heten dan veld a, b, enz. Vul de accountgegevens,    ",
    "    de webpage en het veld in, sluit steeds af met Enter, en dan kan    ",
    "    met de Home toets de betreffende tekst opgehaald worden.  In een    ",
    "    teksteditor naar keus, eventueel te veranderen via de End toets.    ",
};
static_assert(allRowsFit(kIntroductionText));

// Line 5: an example server of 23 characters ending in "/submap".
constexpr HelpPageText kProfileText = {
    "    Een profiel: de gegevens in de lichtstgele vlakken. Bij de eerste   ",
    "    opstart is er nog geen profiel aanwezig, deze kan ingevuld worden   ",
    "    volgens de FTP-gegevens van de website. Als de site in een submap   ",
    "    zit, moet die achter de servernaam ingevuld worden, bijvoorbeeld:   ",
    "    ftp.voorbeeld.nl/submap   Ook als betreffende webpage in een map    ",
    "    zit, moet die map erachter gezet worden. De gegevens kunnen ook     ",
    "    (tussen)geplakt worden, Backspace werkt, en ook Shift-Backspace,    ",
    "    om tussen te voegen. Insert en Delete werken niet voor de invoer.   ",
};
static_assert(allRowsFit(kProfileText));

constexpr HelpPageText kFetchingText = {
    "    Als het profiel van uw keuze in beeld staat, kunt u met de Home-    ",
    "    toets de bijbehorende tekst ophalen. Deze kan dan bewerkt worden    ",
    "    en weer afgesloten en opgeslagen worden. Let op, in de tekst is     ",
    "    het zo, dat 1 Enter, op de site geen Enter is, 2 Enters (dus een    ",
    "    lege regel) zijn op de site 1 Enter, 3 Enters zijn op de site 2     ",
    "    Enters, enz. Tekst die op de site uitgevuld wordt, bevat weinig     ",
    "    of geen Enters, die kan gewoon geschreven worden met 1 Enter als    ",
    "    uw regel vol is, zodat het overzicht goed blijft.                   ",
};
static_assert(allRowsFit(kFetchingText));

constexpr HelpPageText kSwitchingText = {
    "    Er kunnen vele profielen ingesteld worden, zowel voor hetzelfde     ",
    "    webformulier alswel meerderen, alswel een andere website. Door      ",
    "    PageUp of PageDown te gebruiken kan een ander profiel ingesteld     ",
    "    worden. Door het profiel te overschrijven of als de gegevens        ",
    "    het zelfde zijn alleen een Enter, kan een nieuw profiel gemaakt     ",
    "    worden, en na het invullen van het 'Veld:'-veld en een Enter, is    ",
    "    het nieuwe profiel klaar en opgeslagen. Is een profiel fout of      ",
    "    overbodig, dan kan deze gewist worden met de Delete toets.          ",
};
static_assert(allRowsFit(kSwitchingText));

constexpr HelpPageText kEditorText = {
    "    Standaard wordt de opgehaalde tekst geopend in Kladblok, dit kan    ",
    "    veranderd worden middels de End toets. Gewoon een andere editor     ",
    "    invullen, en als die editor niet automatisch gevonden kan worden    ",
    "    (dus niet in het zoekpad zit), moet u ook het pad meegeven. Dan     ",
    "    afsluiten met Enter. De vorige verwijzing blijft aanwezig, en is    ",
    "    weer in te stellen door weer op End te drukken en met de pijlen     ",
    "    op/neer te selecteren, en dan weer afsluiten met Enter. Meer dan    ",
    "    twee kan ook, het aantal is feitelijk onbeperkt.                    ",
};
static_assert(allRowsFit(kEditorText));

// Line 5 carries the code list's address from column 35, line 8 the word
// "hier" in columns 10 to 13; the page writes both again in the link colour.
constexpr HelpPageText kSpecialCharactersText = {
    "    Speciale tekens, zoals \xA0 \xA2 \xA1 \x94 kunnen het beste met een speciale    ",
    "    code weergegeven worden, dan bent u niet afhankelijk van de code    ",
    "    die gedeclareerd is in de webpagina of als er niets gedeclareerd    ",
    "    is. Die codes zien er bijv. zo uit: &#225; &#243; &#237; &#246;     ",
    "    Een lijst is te vinden op URL https://oinam.github.io/entities/     ",
    "    De code moet zonder spaties tussengevoegd worden, behalve als er    ",
    "    een spatie moet staan. B.v.: Z&#243; doe je dat, r&#225;&#225;k.    ",
    "    Klik hier voor een document met veelgebruikte kopieerbare codes.    ",
};
static_assert(allRowsFit(kSpecialCharactersText));
static_assert(kSpecialCharactersText[4].substr(34, 33) == kCodeListAddress);
static_assert(kSpecialCharactersText[7].substr(9, 4) == "hier");

// A hex escape takes in every hex digit that follows it. The r after the second \xA2 ends it, but
// a letter from a to f there would be read as part of the number, and the literal would have to be
// split in two.
constexpr HelpPageText kTechnicalText = {
    "    Deze 'help' is voor de 'technische' persoon. Door op 'Insert' te    ",
    "    drukken en daarna op 'Home' is het hele webdocument op te halen,    ",
    "    en door v\xA2\xA2r en n\xA0 de te veranderen tekst <wexel> en </wexel> te    ",
    "    zetten, kan die tekst voorbereid worden om later door een andere    ",
    "    'niet technische' persoon opgehaald en aangepast te worden. Door    ",
    "    opslaan en afsluiten van de teksteditor, wordt het document weer    ",
    "    op de website gezet. Makkelijker kan niet. Als u de instellingen    ",
    "    wilt meegeven, kunt u wexel.ini ophalen met 'Insert' en 'F2'.       ",
};
static_assert(allRowsFit(kTechnicalText));

// Keyboards without Insert, the window's size, high contrast and where a
// screen reader can follow the program.
constexpr HelpPageText kKeysText = {
    "    Zonder Insert-toets (laptop, Apple) gaan de Insert-opdrachten zo:   ",
    "    Ctrl+P = Insert, Home: de hele pagina ophalen om voor te bereiden.  ",
    "    Ctrl+Z = Insert, Delete: de vorige versie terugzetten (na een j).   ",
    "    Ctrl+T = Insert, F1: de technische help.  Ctrl+E = Insert, F2: de   ",
    "    instellingen (wexel.ini) kopi\x89ren, om mee te nemen.                 ",
    "    Ctrl+Plus maakt het venster groter, Ctrl+Min weer kleiner.          ",
    "    F2 wisselt de kleuren; na de zesde komt hoog contrast: zwart, wit   ",
    "    en geel. Met een schermlezer: wexel b in een terminal.              ",
};
static_assert(allRowsFit(kKeysText));

// The first code of every line has no closing ";", and "&#8364" is followed
// by two blanks: the columns line up on screen in a fixed-width font.
constexpr std::array<std::string_view, 6> kCodeLines = {
    "   á = &#225   à = &#224;   ä = &#228;   â = &#226;   ã = &#227;   ",
    "   é = &#233   è = &#232;   ë = &#235;   ê = &#234;                ",
    "   í = &#237   ì = &#236;   ï = &#239;   î = &#238;                ",
    "   ó = &#243   ò = &#242;   ö = &#246;   ô = &#244;   õ = &#245;   ",
    "   ú = &#250   ù = &#249;   ü = &#252;   û = &#251;                ",
    "   € = &#8364  ½ = &#189;   ¼ = &#188;   ¾ = &#190;                ",
};
