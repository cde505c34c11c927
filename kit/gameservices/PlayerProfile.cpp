#include "kit/gameservices/PlayerProfile.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <iterator>

#include "engine/storage/Prefs.h"
#include "engine/ui/TextLayout.h"

namespace wl::gameservices {
namespace {

struct Range {
    char32_t first, last;
};

bool InAny(char32_t c, const Range* begin, const Range* end) {
    for (const Range* r = begin; r != end; ++r)
        if (c >= r->first && c <= r->last) return true;
    return false;
}

// The letters of the main alphabets, by block: Latin with its accented and
// extended letters, Greek, Cyrillic, Armenian, Hebrew, Arabic, Devanagari,
// Thai, Hangul, the kana, the CJK ideographs and the full-width Latin an
// East Asian keyboard types. Signs, punctuation and unassigned points inside
// the blocks are left out.
constexpr Range LETTERS[] = {
    {U'A', U'Z'},         {U'a', U'z'},         {0x00C0, 0x00D6},     {0x00D8, 0x00F6},
    {0x00F8, 0x024F},     {0x1E00, 0x1EFF},     {0x0386, 0x0386},     {0x0388, 0x038A},
    {0x038C, 0x038C},     {0x038E, 0x03A1},     {0x03A3, 0x03F5},     {0x03F7, 0x03FF},
    {0x0400, 0x0481},     {0x048A, 0x052F},     {0x0531, 0x0556},     {0x0561, 0x0587},
    {0x05D0, 0x05EA},     {0x05EF, 0x05F2},     {0x0620, 0x064A},     {0x066E, 0x066F},
    {0x0671, 0x06D3},     {0x06D5, 0x06D5},     {0x06FA, 0x06FC},     {0x06FF, 0x06FF},
    {0x0904, 0x0939},     {0x093D, 0x093D},     {0x0950, 0x0950},     {0x0958, 0x0961},
    {0x0971, 0x097F},     {0x0E01, 0x0E30},     {0x0E32, 0x0E33},     {0x0E40, 0x0E46},
    {0x1100, 0x11FF},     {0x3131, 0x318E},     {0xAC00, 0xD7A3},     {0x3041, 0x3096},
    {0x309D, 0x309F},     {0x30A1, 0x30FA},     {0x30FC, 0x30FF},     {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF},     {0xF900, 0xFAFF},     {0x20000, 0x2A6DF},   {0xFF21, 0xFF3A},
    {0xFF41, 0xFF5A},
};

// Digits: ASCII, Arabic-Indic (both forms), Devanagari, Thai and full-width.
constexpr Range DIGITS[] = {
    {U'0', U'9'}, {0x0660, 0x0669}, {0x06F0, 0x06F9}, {0x0966, 0x096F}, {0x0E50, 0x0E59}, {0xFF10, 0xFF19},
};

// Marks written on the letter before them: accents typed as combining
// characters, Cyrillic titlos, Hebrew points, Arabic vowels, Devanagari and
// Thai vowel signs, the kana voicing marks. Many names in those scripts
// cannot be written without them, and one may end a name, never begin one.
constexpr Range MARKS[] = {
    {0x0300, 0x036F}, {0x0483, 0x0487}, {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2},
    {0x05C4, 0x05C5}, {0x05C7, 0x05C7}, {0x064B, 0x065F}, {0x0670, 0x0670}, {0x0900, 0x0903},
    {0x093A, 0x093C}, {0x093E, 0x094F}, {0x0951, 0x0957}, {0x0962, 0x0963}, {0x0E31, 0x0E31},
    {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E}, {0x3099, 0x309A},
};

bool LetterOrDigit(char32_t c) {
    return InAny(c, std::begin(LETTERS), std::end(LETTERS)) || InAny(c, std::begin(DIGITS), std::end(DIGITS));
}
bool Mark(char32_t c) { return InAny(c, std::begin(MARKS), std::end(MARKS)); }

}  // namespace

bool PlayerProfile::Allowed(char32_t c) {
    return LetterOrDigit(c) || Mark(c) || c == U' ' || c == U'-' || c == U'_' || c == U'.';
}

std::size_t PlayerProfile::Length(std::string_view name) { return TextLayout::Decode(name).size(); }

std::string PlayerProfile::Problem(const std::string& name) {
    // Bytes that are no UTF-8 decode to U+FFFD, which no name may hold.
    const std::u32string text = TextLayout::Decode(name);
    if (text.size() < MIN_LENGTH) return "A name needs at least " + std::to_string(MIN_LENGTH) + " characters.";
    if (text.size() > MAX_LENGTH) return "A name has at most " + std::to_string(MAX_LENGTH) + " characters.";
    for (char32_t c : text)
        if (!Allowed(c)) return "Use letters, digits, spaces, '-', '_' and '.' only.";
    // A mark goes on a letter or digit (perhaps over another mark), and one
    // that ends the name ends it on the letter it goes on.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (Mark(text[i]) && (i == 0 || (!LetterOrDigit(text[i - 1]) && !Mark(text[i - 1]))))
            return "An accent or vowel sign goes on a letter.";
    std::size_t last = text.size() - 1;
    while (last > 0 && Mark(text[last])) --last;
    if (!LetterOrDigit(text.front()) || !LetterOrDigit(text[last]))
        return "A name begins and ends with a letter or a digit.";
    return {};
}

std::string PlayerProfile::Remembered() {
    std::string name = Prefs::GetString(PREF_KEY);
    return Valid(name) ? name : std::string();
}

void PlayerProfile::Remember(const std::string& name) {
    if (!Valid(name)) return;
    // Written with the preferences' next save (a sign-in saves them at once);
    // the kit never waits on the disk inside a frame.
    Prefs::SetString(PREF_KEY, name);
}

std::string PlayerProfile::DefaultName() {
#ifdef __EMSCRIPTEN__
    // A page has no user of its own: the one the browser runtime reports is
    // made up ("web_user"), not the player's.
    return FALLBACK_NAME;
#else
    std::string user;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name) user = pw->pw_name;
    if (user.empty())
        if (const char* env = std::getenv("USER")) user = env;
    return Valid(user) ? user : std::string(FALLBACK_NAME);
#endif
}

}  // namespace wl::gameservices
