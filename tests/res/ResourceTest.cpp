// Checks of the program's resources as the executable carries them: the resource object is
// linked into this test, which reads every resource back from its own module.
#include <windows.h>

#include "NamedIdTable.h"
#include "SNamedID.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cwctype>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Str = std::wstring;

// Raw bytes of a resource given in the toolkit's "TYPE:NAME" form; empty when missing.
std::string ResourceBytes(const Str& typeAndName)
{
    // Splits at the first colon only, so "LAYOUT:XML_MAINWND" gives type "LAYOUT" and name
    // "XML_MAINWND". Input with no colon returns empty, the same result as a missing resource.
    // FindResourceW matches string names without regard to letter case.
    const size_t colon = typeAndName.find(L':');
    if (colon == Str::npos) return {};
    const Str type = typeAndName.substr(0, colon);
    const Str name = typeAndName.substr(colon + 1);
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, name.c_str(), type.c_str());
    if (!found) return {};
    // A resource of zero bytes also comes back as an empty string, so callers cannot tell it apart
    // from a missing one. The bytes are copied out of the module, so the string stays valid on its
    // own.
    HGLOBAL loaded = LoadResource(module, found);
    const DWORD size = SizeofResource(module, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return {};
    return std::string(static_cast<const char*>(data), size);
}

// Keeps the raw bytes next to the parsed tree so tests can look at the bytes themselves, such as
// the UTF-8 signature check. It is handed out through unique_ptr because pugi::xml_document cannot
// be copied.
struct Doc {
    std::string bytes;
    pugi::xml_document xml;
    pugi::xml_parse_result result;
};

std::unique_ptr<Doc> LoadXml(const Str& typeAndName)
{
    auto doc = std::make_unique<Doc>();
    doc->bytes = ResourceBytes(typeAndName);
    // The buffer is read as UTF-8 and the tree holds wide strings, which the L"" names used
    // throughout depend on. A missing resource parses from an empty buffer, so callers check bytes
    // or result before trusting the tree.
    doc->result = doc->xml.load_buffer(doc->bytes.data(), doc->bytes.size(),
                                       pugi::parse_default, pugi::encoding_utf8);
    return doc;
}

// Lowers one code unit at a time with towlower, so that attribute names like "bkgndSkin" and
// "BkgndSkin" compare equal.
Str Lower(Str s)
{
    for (auto& c : s) c = static_cast<wchar_t>(std::towlower(c));
    return s;
}

// When s is shorter than prefix, compare sees fewer characters and reports them unequal, so the
// result is false.
bool StartsWith(const Str& s, const Str& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

bool EndsWith(const Str& s, const Str& suffix)
{
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Keeps empty pieces: "a,,b" gives {"a","","b"}, "a," gives {"a",""}, and "" gives {""}. The
// result therefore always has at least one element.
std::vector<Str> Split(const Str& s, wchar_t sep)
{
    std::vector<Str> out;
    size_t start = 0;
    for (;;) {
        const size_t at = s.find(sep, start);
        out.push_back(s.substr(start, at == Str::npos ? Str::npos : at - start));
        if (at == Str::npos) return out;
        start = at + 1;
    }
}

// Visits every element below (and including) node.
template <class F>
void ForEachElement(pugi::xml_node node, F&& f)
{
    // Walks depth-first in document order without recursion. After a leaf it climbs parents until
    // one has a next sibling, and it stops on climbing back to node, so siblings of node are never
    // visited. A null node visits nothing, and text nodes are passed over without calling f.
    for (pugi::xml_node n = node; n; ) {
        if (n.type() == pugi::node_element) f(n);
        if (n.first_child()) { n = n.first_child(); continue; }
        while (n && n != node && !n.next_sibling()) n = n.parent();
        if (!n || n == node) break;
        n = n.next_sibling();
    }
}

// The three window layouts and the menu. Several tests below walk them, so adding a layout here
// widens all of those checks at once.
const Str kLayouts[] = {L"LAYOUT:XML_MAINWND", L"LAYOUT:XML_MSGBOX", L"LAYOUT:XML_TOOLTIP"};
const Str kMenu = L"SMENU:menu_main";

// Every XML resource with the root element it must have.
const std::pair<Str, Str> kXmlResources[] = {
    {L"UIDEF:XML_INIT", L"UIDEF"},
    {L"values:string", L"string"},
    {L"values:color", L"color"},
    {L"values:skin", L"skin"},
    {L"LAYOUT:XML_MAINWND", L"SOUI"},
    {L"LAYOUT:XML_MSGBOX", L"SOUI"},
    {L"LAYOUT:XML_TOOLTIP", L"SOUI"},
    {L"translator:cn", L"language"},
    {L"translator:en", L"language"},
    {L"SMENU:menu_main", L"menuRoot"},
};

// The user-interface definition's tables, loaded once for the tests that resolve references.
struct Tables {
    // strings and colors hold the element names of each table's entries. skins maps each entry's
    // name attribute to its node, and a repeated name keeps the last entry. The nodes point into
    // skinDoc, so the maps are only good while this object and its Docs live.
    std::set<Str> strings, colors;
    std::map<Str, pugi::xml_node> skins;
    std::unique_ptr<Doc> uidef, stringDoc, colorDoc, skinDoc;

    Tables()
    {
        // Reads the table sources from the src attributes of the definition's string, color and
        // skin elements instead of fixing their names. If an element or attribute is absent, the
        // value is "", which has no colon and loads an empty document. The sets then stay empty
        // and lookups fail instead of crashing.
        uidef = LoadXml(L"UIDEF:XML_INIT");
        pugi::xml_node root = uidef->xml.child(L"UIDEF");
        stringDoc = LoadXml(root.child(L"string").attribute(L"src").value());
        colorDoc = LoadXml(root.child(L"color").attribute(L"src").value());
        skinDoc = LoadXml(root.child(L"skin").attribute(L"src").value());
        // Keys by element name: an entry <title value="Varnhold"/> adds "title", which is what
        // "@string/title" resolves to.
        for (auto n : stringDoc->xml.child(L"string").children()) strings.insert(n.name());
        for (auto n : colorDoc->xml.child(L"color").children()) colors.insert(n.name());
        for (auto n : skinDoc->xml.child(L"skin").children())
            skins[n.attribute(L"name").value()] = n;
    }
};

// Built on first call and then shared by every test in the process, so the four documents are
// parsed once.
const Tables& UiTables()
{
    static Tables tables;
    return tables;
}

// A colour in one of the forms the toolkit reads: "#rrggbb", "#rrggbbaa", "rgb(r,g,b)",
// "rgba(r,g,b,a)" or "@color/name" naming an entry of the colour table.
bool IsColour(const Str& v)
{
    // "@color/red" drops the 7-character prefix and looks up "red" in the colour table.
    if (StartsWith(v, L"@color/")) return UiTables().colors.count(v.substr(7)) != 0;
    // "#ff0000" (6 digits) and "#ff000080" (8 digits) pass; "#fff" and "#ff00zz" fail.
    if (StartsWith(v, L"#")) {
        const Str hex = v.substr(1);
        return (hex.size() == 6 || hex.size() == 8) &&
               std::all_of(hex.begin(), hex.end(), [](wchar_t c) { return std::iswxdigit(c); });
    }
    // Example: "rgb(255,0,10)" has its prefix and ")" removed, leaving "255,0,10", three parts of
    // at most three digits, each no more than 255. Spaces are not allowed: "rgb(1, 2, 3)" fails on
    // " 2". A value with the prefix but no closing ")" drops through to false.
    for (const Str fn : {L"rgba(", L"rgb("}) {
        if (!StartsWith(v, fn) || !EndsWith(v, L")")) continue;
        const auto parts = Split(v.substr(fn.size(), v.size() - fn.size() - 1), L',');
        // rgb needs exactly three parts and rgba four. A wrong count ends the check at once
        // instead of trying the other form.
        if (parts.size() != (fn == L"rgb(" ? 3u : 4u)) return false;
        for (const auto& p : parts) {
            if (p.empty() || p.size() > 3 || !std::all_of(p.begin(), p.end(), [](wchar_t c) { return std::iswdigit(c); }))
                return false;
            // The three-digit limit keeps stoi within int, so "256" is rejected here by value and
            // not by length.
            if (std::stoi(p) > 255) return false;
        }
        return true;
    }
    return false;
}

// Attributes that hold a colour or a list of colours separated by commas.
bool IsColourAttribute(const pugi::xml_node& element, const Str& attr)
{
    // Three cases count as colours. Any attribute whose lowercased name contains "color"
    // (colorText, colorBkgnd). The four state attributes of a colorrect skin. The value of an
    // entry whose parent is the colour table's <color> root.
    const Str a = Lower(attr);
    if (a.find(L"color") != Str::npos) return true;
    if (Str(element.name()) == L"colorrect")
        return a == L"normal" || a == L"hover" || a == L"pushed" || a == L"disabled";
    return Str(element.parent().name()) == L"color" && a == L"value";
}

}  // namespace

// The lowercase and uppercase spellings show that lookups ignore letter case. Both spellings must
// resolve to the same resource.
TEST(Resources, EveryResourceIsStoredUnderItsToolkitName)
{
    // Names as the program and the definition write them; lookups ignore letter case.
    for (const auto& name : {L"UIDEF:XML_INIT", L"uidef:xml_init", L"LAYOUT:XML_MAINWND", L"LAYOUT:XML_MSGBOX",
                             L"LAYOUT:XML_TOOLTIP", L"values:string", L"values:color", L"values:skin",
                             L"IMG:image_shadow_png", L"IMG:image_null", L"IMG:image_tip_bk",
                             L"translator:cn", L"translator:en", L"TRANSLATOR:CN", L"SMENU:menu_main",
                             L"smenu:menu_main"}) {
        EXPECT_FALSE(ResourceBytes(name).empty()) << "missing resource " << testing::PrintToString(Str(name));
    }
}

TEST(Resources, IconGroupHoldsTheSizesTheWindowAndTrayAsk)
{
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC group = FindResourceW(module, L"VARNHOLD_ICON_LOGO", MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */);
    ASSERT_NE(group, nullptr);
    // If loading fails, LockResource gets null and the assert stops the test before the header is
    // read. The entry count is the WORD at offset 4, and entries start at offset 6. For example,
    // the third entry is at dir + 6 + 28 = dir + 34.
    const auto* dir = static_cast<const BYTE*>(LockResource(LoadResource(module, group)));
    ASSERT_NE(dir, nullptr);
    // GRPICONDIR: reserved, type, count (WORDs), then 14-byte entries starting with width, height.
    const WORD count = *reinterpret_cast<const WORD*>(dir + 4);
    std::set<int> sizes;
    for (WORD i = 0; i < count; ++i) {
        const BYTE* e = dir + 6 + 14 * i;
        EXPECT_EQ(e[0], e[1]) << "icons are square";
        // In this directory format a width byte of 0 stands for 256 pixels.
        sizes.insert(e[0] == 0 ? 256 : e[0]);
    }
    for (int want : {16, 32, 48}) EXPECT_TRUE(sizes.count(want)) << "no " << want << " px icon";

    // Asks Windows for each size through LoadImageW, and releases each handle that loads so that
    // none is left behind.
    for (int px : {16, 32, 48}) {
        HICON icon = static_cast<HICON>(LoadImageW(module, L"VARNHOLD_ICON_LOGO", IMAGE_ICON, px, px, 0));
        EXPECT_NE(icon, nullptr) << px << " px";
        if (icon) DestroyIcon(icon);
    }
}

TEST(Resources, EveryXmlDocumentParsesWithItsRoot)
{
    // A missing resource stops the test, since its parse result would mean nothing. A parse error
    // is reported with pugixml's description and the byte offset, and the loop goes on.
    for (const auto& [name, root] : kXmlResources) {
        auto doc = LoadXml(name);
        ASSERT_FALSE(doc->bytes.empty()) << testing::PrintToString(name);
        EXPECT_TRUE(doc->result) << testing::PrintToString(name) << ": " << doc->result.description()
                                 << " at byte " << doc->result.offset;
        EXPECT_STREQ(doc->xml.document_element().name(), root.c_str()) << testing::PrintToString(name);
    }
}

TEST(Resources, StringColourAndFontValuesResolve)
{
    // The colour set must equal exactly these five names, so adding or renaming a colour entry
    // fails here.
    const Tables& t = UiTables();
    EXPECT_TRUE(t.strings.count(L"title"));
    EXPECT_STREQ(t.stringDoc->xml.child(L"string").child(L"title").attribute(L"value").value(), L"Varnhold");
    EXPECT_STREQ(t.stringDoc->xml.child(L"string").child(L"ver").attribute(L"value").value(), L"1.0.0");
    EXPECT_EQ(t.colors, (std::set<Str>{L"red", L"green", L"blue", L"white", L"gray"}));

    // Every attribute of every XML resource is checked three ways: "@string/" references, colour
    // values and font descriptions.
    for (const auto& [name, root] : kXmlResources) {
        auto doc = LoadXml(name);
        ForEachElement(doc->xml.document_element(), [&](pugi::xml_node e) {
            for (auto a : e.attributes()) {
                const Str v = a.value();
                const Str where = name + L" <" + e.name() + L" " + a.name() + L"=\"" + v + L"\">";
                // "@string/title" drops the 8-character prefix and must name a string-table entry
                // such as "title".
                if (StartsWith(v, L"@string/")) {
                    EXPECT_TRUE(t.strings.count(v.substr(8))) << testing::PrintToString(where);
                }
                if (IsColourAttribute(e, a.name())) {
                    // Lists are split on commas. A value starting "rgb" keeps its commas inside
                    // the brackets, so it is tested whole. "#ff0000,#00ff00" gives two pieces and
                    // "rgb(1,2,3)" gives one, which means an rgb() value cannot start a list.
                    const auto pieces = StartsWith(v, L"rgb") ? std::vector<Str>{v} : Split(v, L',');
                    for (const auto& p : pieces) EXPECT_TRUE(IsColour(p)) << testing::PrintToString(where);
                }
                // For example, "size:12dp,bold:1" splits into "size:12dp" and "bold:1". Each piece
                // must have one key and one value, and the key must be one of four words. A
                // failing ASSERT inside this lambda returns only from the current element's call,
                // so the walk goes on with the next element.
                if (Lower(a.name()) == L"font") {
                    for (const auto& piece : Split(v, L',')) {
                        const auto kv = Split(piece, L':');
                        ASSERT_EQ(kv.size(), 2u) << testing::PrintToString(where);
                        EXPECT_TRUE(kv[0] == L"size" || kv[0] == L"bold" || kv[0] == L"italic" ||
                                    kv[0] == L"underline") << testing::PrintToString(where);
                        // A whole number, "dp" after a size.
                        const Str num = kv[0] == L"size" && EndsWith(kv[1], L"dp") ? kv[1].substr(0, kv[1].size() - 2) : kv[1];
                        EXPECT_TRUE(!num.empty() && std::all_of(num.begin(), num.end(), [](wchar_t c) { return std::iswdigit(c); }))
                            << testing::PrintToString(where);
                    }
                }
            }
        });
    }
}

// The slider style names three skins that the skin table deliberately does not hold; a slider
// of that class draws with the toolkit's built-in skins (checked with the sliders).
const std::pair<Str, Str> kSliderClassSkins[] = {
    {L"bkgndSkin", L"skin_slider"},
    {L"posSkin", L"skin_green_slider_pos"},
    {L"thumbSkin", L"skin_slider_thumb"},
};

// Finds <class name="..."> under UIDEF/style. It returns a null node when absent, and the caller
// asserts on it.
pugi::xml_node StyleClass(const Tables& t, const Str& name)
{
    return t.uidef->xml.child(L"UIDEF").child(L"style").find_child_by_attribute(L"class", L"name", name.c_str());
}

TEST(Resources, SliderClassNamesSkinsTheTableLacks)
{
    const Tables& t = UiTables();
    pugi::xml_node cls = StyleClass(t, L"cls_slider");
    ASSERT_TRUE(cls) << "no style class cls_slider";
    // Collects every attribute but name and sorts both lists, so order in the XML does not matter.
    // Any extra or missing attribute fails the test.
    std::vector<std::pair<Str, Str>> attrs;
    for (auto a : cls.attributes())
        if (Str(a.name()) != L"name") attrs.emplace_back(a.name(), a.value());
    std::vector<std::pair<Str, Str>> want = {{L"vertical", L"0"}};
    want.insert(want.end(), std::begin(kSliderClassSkins), std::end(kSliderClassSkins));
    std::sort(attrs.begin(), attrs.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(want, attrs);
    for (const auto& [attr, skin] : kSliderClassSkins)
        EXPECT_EQ(0u, t.skins.count(skin)) << testing::PrintToString(skin) << " is meant to be missing";
}

TEST(Resources, EverySkinNamedIsDefinedAndItsImageFits)
{
    const Tables& t = UiTables();
    // The three layouts, the menu and the definition are where skins are named by attribute.
    std::vector<Str> names = {kLayouts[0], kLayouts[1], kLayouts[2], kMenu, L"UIDEF:XML_INIT"};
    int used = 0;
    for (const auto& name : names) {
        auto doc = LoadXml(name);
        ForEachElement(doc->xml.document_element(), [&](pugi::xml_node e) {
            for (auto a : e.attributes()) {
                // Matches any attribute name ending in "skin", ignoring letter case (skin,
                // bkgndSkin, thumbSkin), and skips empty values.
                if (!EndsWith(Lower(a.name()), L"skin") || !*a.value()) continue;
                if (Str(e.name()) == L"class" && Str(e.attribute(L"name").value()) == L"cls_slider")
                    continue; // checked above
                ++used;
                EXPECT_TRUE(t.skins.count(a.value()))
                    << testing::PrintToString(name) << " names the undefined skin " << testing::PrintToString(Str(a.value()));
            }
        });
    }
    // Makes sure the walk really found skin references, so that a wrong root or an empty document
    // cannot pass without checking anything.
    EXPECT_GE(used, 6);

    for (const auto& [skinName, skin] : t.skins) {
        const Str kind = skin.name();
        ASSERT_TRUE(kind == L"imgframe" || kind == L"imglist" || kind == L"colorrect") << testing::PrintToString(skinName);
        if (kind == L"colorrect") continue;
        // src names an image resource in TYPE:NAME form. After the 8-byte PNG signature comes the
        // IHDR chunk's length and type, then its big-endian width at byte 16 and height at byte
        // 20. That is why at least 24 bytes are required.
        const std::string png = ResourceBytes(skin.attribute(L"src").value());
        ASSERT_GT(png.size(), 24u) << testing::PrintToString(skinName) << ": image missing";
        ASSERT_EQ(png.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0) << testing::PrintToString(skinName);
        // Reads four bytes, high byte first: bytes 00 00 01 2C give 300.
        auto be32 = [&](size_t at) {
            return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
                   (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
        };
        const int width = be32(16), height = be32(20);
        if (kind == L"imglist") {
            // A states value of zero or less is raised to 1 so the modulo never divides by zero.
            // For example, a width of 96 with 4 states gives 24 pixels per state.
            const int states = std::max(1, skin.attribute(L"states").as_int(1));
            EXPECT_EQ(width % states, 0) << testing::PrintToString(skinName);
            continue;
        }
        // A nine-patch needs room for a middle between its edges.
        int l = skin.attribute(L"left").as_int(), tp = skin.attribute(L"top").as_int();
        int r = skin.attribute(L"right").as_int(), b = skin.attribute(L"bottom").as_int();
        // A margin of "left,top,right,bottom" overrides the four separate attributes. An absent
        // attribute reads as 0.
        if (skin.attribute(L"margin")) {
            const auto m = Split(skin.attribute(L"margin").value(), L',');
            ASSERT_EQ(m.size(), 4u);
            l = std::stoi(m[0]), tp = std::stoi(m[1]), r = std::stoi(m[2]), b = std::stoi(m[3]);
        }
        // The comparison is strict, so a 20-pixel-wide image with a margin of "10,4,10,4" fails:
        // the middle would have no width.
        EXPECT_GT(width, l + r) << testing::PrintToString(skinName);
        EXPECT_GT(height, tp + b) << testing::PrintToString(skinName);
    }
}

TEST(Resources, NamedControlsTheCodeLooksUpArePlaced)
{
    // Each entry pairs a layout, a control name and the element tag that control must have.
    struct Want { Str layout, name, tag; };
    const Want wants[] = {
        {kLayouts[0], L"contentWnd", L"window"},        {kLayouts[0], L"txt_caption", L"text"},
        {kLayouts[0], L"dev_connect_state", L"text"},   {kLayouts[0], L"btn_menu", L"menubtn"},
        {kLayouts[0], L"btn_min", L"minbtn"},           {kLayouts[0], L"btn_close", L"closebtn"},
        {kLayouts[0], L"dev_version_text", L"text"},    {kLayouts[0], L"upgrade_progress", L"progress"},
        {kLayouts[0], L"btn_upgrade", L"buttonex"},     {kLayouts[1], L"msgtitle", L"text"},
        {kLayouts[1], L"msgtext", L"text"},             {kLayouts[1], L"btnSwitch", L"tabctrl"},
        {kLayouts[1], L"button1st", L"borderbtn"},      {kLayouts[1], L"button2nd", L"borderbtn"},
        {kLayouts[1], L"button3rd", L"borderbtn"},      {kLayouts[2], L"txt_tip", L"text"},
    };
    for (const auto& w : wants) {
        auto doc = LoadXml(w.layout);
        // Returns the first descendant of SOUI/root, in document order, whose name attribute
        // matches. Only then is its tag compared.
        auto hit = doc->xml.child(L"SOUI").child(L"root").find_node([&](pugi::xml_node n) {
            return Str(n.attribute(L"name").value()) == w.name;
        });
        ASSERT_TRUE(hit) << testing::PrintToString(w.name) << " not in " << testing::PrintToString(w.layout);
        EXPECT_EQ(Str(hit.name()), w.tag) << testing::PrintToString(w.name);
    }

    // The main window's own attributes sit on the SOUI element, outside root.
    auto main = LoadXml(kLayouts[0]);
    pugi::xml_node win = main->xml.child(L"SOUI");
    EXPECT_STREQ(win.attribute(L"name").value(), L"mainWindow");
    EXPECT_STREQ(win.attribute(L"trCtx").value(), L"mainWindow");
    EXPECT_STREQ(win.attribute(L"wndType").value(), L"appMain");
    EXPECT_EQ(win.attribute(L"width").as_int(), 440);
    EXPECT_EQ(win.attribute(L"height").as_int(), 180);
    auto upgrade = win.find_node([](pugi::xml_node n) { return Str(n.attribute(L"name").value()) == L"btn_upgrade"; });
    EXPECT_STREQ(upgrade.attribute(L"enable").value(), L"0") << "the start button waits for a device";

    // The toolkit takes a message-box template only from a "SOUI" node with "minSize";
    // its close button ends the box with IDCANCEL through id 2.
    auto box = LoadXml(kLayouts[1]);
    pugi::xml_node soui = box->xml.child(L"SOUI");
    EXPECT_TRUE(soui.attribute(L"minSize"));
    EXPECT_STREQ(soui.attribute(L"trCtx").value(), L"messagebox");
    EXPECT_TRUE(soui.find_node([](pugi::xml_node n) {
        return Str(n.name()) == L"closebtn" && Str(n.attribute(L"id").value()) == L"2";
    }));
    // When no tabctrl exists, find_node gives a null node with no children, and the count of 0
    // fails the check.
    auto pages = soui.find_node([](pugi::xml_node n) { return Str(n.name()) == L"tabctrl"; }).children(L"page");
    EXPECT_EQ(std::distance(pages.begin(), pages.end()), 3) << "one page each for one, two and three buttons";
}

// The start-up hands the toolkit a sorted table of every name in the layouts' window trees,
// numbered from 65536 in order of first appearance. It is fixed data in the program, so the
// program's table must be exactly what the layouts give, in the order the toolkit's binary
// search needs, and found by that search once registered.
TEST(Resources, LayoutNamesMatchTheRegisteredNamedIdTable)
{
    // "_name_start" is fixed at 65535. Each name not seen before takes the next id in walk order,
    // so a repeated name keeps its first id. Only elements under root are walked, which leaves out
    // the SOUI element's own name.
    std::vector<std::pair<Str, int>> fromLayouts{{L"_name_start", 65535}};
    std::set<Str> seen;
    int next = 65536;
    for (const auto& layout : kLayouts) {
        auto doc = LoadXml(layout);
        ForEachElement(doc->xml.child(L"SOUI").child(L"root"), [&](pugi::xml_node e) {
            const Str name = e.attribute(L"name").value();
            if (!name.empty() && seen.insert(name).second) fromLayouts.emplace_back(name, next++);
        });
    }
    // Sorts by name; names are unique, so ids never decide the order. In code-unit order "_" comes
    // before lowercase letters, which is why "_name_start" is first (see below).
    std::sort(fromLayouts.begin(), fromLayouts.end()); // code-unit order of the names

    // Pins the record layout: 52 wide characters of 2 bytes each, plus a 4-byte id.
    static_assert(sizeof(SOUI::SNamedIdEntry) == 108, "a record is 104 bytes of name and a 32-bit id");
    std::vector<std::pair<Str, int>> program;
    for (const SOUI::SNamedIdEntry& e : g_namedIdTable) program.emplace_back(e.strName, e.nId);
    EXPECT_EQ(fromLayouts, program);
    // Pins the record count; a name added to or removed from a layout changes it.
    ASSERT_EQ(17, kNamedIdCount);
    for (int i = 0; i < kNamedIdCount; ++i) {
        // EXPECT_EQ on these pointers compares addresses, so each entry of the names array must
        // point at its own record's name field.
        EXPECT_EQ(g_namedIdTable[i].strName, g_namedIdNames[i]) << "name " << i << " points into the table";
        const wchar_t* const name = g_namedIdTable[i].strName;
        // The name must end before the 52-character field does, and every unit after its
        // terminator must be zero.
        const size_t len = wcsnlen(name, 52);
        ASSERT_LT(len, 52u);
        for (size_t k = len; k < 52; ++k) EXPECT_EQ(0, name[k]) << "the rest of the name field is zero";
    }

    // Registered as the start-up does it (sorted already), every name is found with its id.
    SOUI::SNamedID& ids = SOUI::SNamedID::Instance();
    ids.Init(g_namedIdTable, kNamedIdCount, TRUE);
    EXPECT_EQ(17u, ids.Count());
    for (const SOUI::SNamedIdEntry& e : g_namedIdTable)
        EXPECT_EQ(e.nId, ids.Name2Id(e.strName)) << std::string(e.strName, e.strName + wcslen(e.strName));
    // 65544 is 65536 + 8, so btn_upgrade must be the ninth distinct name of the walk. Likewise
    // 65551 makes txt_tip the sixteenth.
    EXPECT_EQ(65544, ids.Name2Id(L"btn_upgrade"));
    EXPECT_EQ(65551, ids.Name2Id(L"txt_tip"));
    EXPECT_EQ(65535, ids.Name2Id(L"_name_start"));
    // mainWindow is the SOUI element's name, outside root, so it is not registered and the lookup
    // gives 0. The lookup for "BTN_UPGRADE" shows that ids are matched with letter case, unlike
    // resource names.
    EXPECT_EQ(0, ids.Name2Id(L"mainWindow"));
    EXPECT_EQ(0, ids.Name2Id(L"tip"));
    EXPECT_EQ(0, ids.Name2Id(L"BTN_UPGRADE"));
    EXPECT_STREQ(L"_name_start", g_namedIdTable[0].strName);
    EXPECT_STREQ(L"upgrade_progress", g_namedIdTable[kNamedIdCount - 1].strName);
    // Registers an empty table, so the shared instance does not keep this test's registration for
    // later tests in the process.
    ids.Init(nullptr, 0, TRUE);
}

TEST(Resources, MainMenuHoldsTheLanguageItems)
{
    auto menu = LoadXml(kMenu);
    pugi::xml_node root = menu->xml.child(L"menuRoot");
    EXPECT_STREQ(root.attribute(L"trCtx").value(), L"main_menu");
    // Menu ids are matched as attribute strings. The two language items must be direct children of
    // item 30.
    pugi::xml_node language = root.find_child_by_attribute(L"menuItem", L"id", L"30");
    ASSERT_TRUE(language);
    EXPECT_STREQ(language.attribute(L"text").value(), L"Language");
    pugi::xml_node chs = language.find_child_by_attribute(L"menuItem", L"id", L"31");
    pugi::xml_node eng = language.find_child_by_attribute(L"menuItem", L"id", L"32");
    ASSERT_TRUE(chs);
    ASSERT_TRUE(eng);
    EXPECT_STREQ(chs.attribute(L"text").value(), L"中文简体");
    EXPECT_STREQ(eng.attribute(L"text").value(), L"English");
    // Both are "0", so the menu resource itself marks neither language as chosen.
    EXPECT_STREQ(chs.attribute(L"check").value(), L"0");
    EXPECT_STREQ(eng.attribute(L"check").value(), L"0");
}

namespace {

// context name ("" for the shared one) -> source -> translation
using Catalogue = std::map<Str, std::map<Str, Str>>;

// A context with no name attribute is filed under "", the shared context. A source repeated within
// one context is reported, and its later translation replaces the earlier one. A missing source or
// translation reads as "".
Catalogue ReadCatalogue(const Doc& doc)
{
    Catalogue c;
    for (auto ctx : doc.xml.child(L"language").children(L"context")) {
        auto& messages = c[ctx.attribute(L"name").value()];
        for (auto m : ctx.children(L"message")) {
            const Str source = m.child_value(L"source");
            EXPECT_EQ(messages.count(source), 0u) << "twice: " << testing::PrintToString(source);
            messages[source] = m.child_value(L"translation");
        }
    }
    return c;
}

// Looks in the named context first, then in the shared one. It returns a pointer into c, valid
// only while c lives, or nullptr when neither context holds the source.
const Str* Translate(const Catalogue& c, const Str& context, const Str& source)
{
    for (const Str& ctx : {context, Str()}) {
        auto in = c.find(ctx);
        if (in == c.end()) continue;
        auto hit = in->second.find(source);
        if (hit != in->second.end()) return &hit->second;
    }
    return nullptr;
}

}  // namespace

TEST(Resources, TranslatorFilesCarryTheirIdentity)
{
    const struct { Str res, name, guid; } files[] = {
        {L"translator:cn", L"ch", L"{650E87A4-F0B2-4AFE-9942-10C8F6A7F298}"},
        {L"translator:en", L"en", L"{650E87A4-F0B2-4AFE-9942-10C8F6A7F299}"},
    };
    for (const auto& f : files) {
        auto doc = LoadXml(f.res);
        // A document shorter than three bytes compares unequal and fails here.
        EXPECT_EQ(doc->bytes.compare(0, 3, "\xEF\xBB\xBF"), 0) << "UTF-8 signature";
        pugi::xml_node lang = doc->xml.child(L"language");
        EXPECT_EQ(Str(lang.attribute(L"name").value()), f.name);
        EXPECT_EQ(Str(lang.attribute(L"guid").value()), f.guid);
    }
}

// Collects (context, source) pairs from layout button texts, element texts and tips, and from menu
// item texts. Any text not in both catalogues stops the test.
TEST(Resources, EveryShownTextHasBothTranslations)
{
    // (context, source) of every text the user can see.
    std::vector<std::pair<Str, Str>> texts;
    const std::set<Str> placeholders = {L"title", L"button1", L"button2", L"button3"};
    for (const auto& layout : kLayouts) {
        auto doc = LoadXml(layout);
        pugi::xml_node soui = doc->xml.child(L"SOUI");
        const Str ctx = soui.attribute(L"trCtx").value();
        // Each attribute of a layout's buttonText element is one text, filed under that layout's
        // trCtx.
        for (auto a : soui.child(L"buttonText").attributes()) texts.emplace_back(ctx, a.value());
        ForEachElement(soui.child(L"root"), [&](pugi::xml_node e) {
            const Str inner = e.text().get();
            // Element text equal to one of the four placeholder names is left out; any other
            // non-empty text must be translated.
            if (!inner.empty() && !placeholders.count(inner)) texts.emplace_back(ctx, inner);
            if (*e.attribute(L"tip").value()) texts.emplace_back(ctx, e.attribute(L"tip").value());
        });
    }
    auto menu = LoadXml(kMenu);
    ForEachElement(menu->xml.child(L"menuRoot"), [&](pugi::xml_node e) {
        if (*e.attribute(L"text").value()) texts.emplace_back(L"main_menu", e.attribute(L"text").value());
    });
    // Texts the code puts on the window and in message boxes, and the reason the window gives
    // Windows for holding a session end back.
    for (const wchar_t* s : {L"Connected", L"Offline", L"A firmware upgrade is in progress"})
        texts.emplace_back(L"mainWindow", s);
    for (const wchar_t* s : {L"Prompt", L"Firmware Upgrade Success", L"Firmware Upgrade Failed",
                         L"Firmware version type wrong", L"Checksum error",
                         L"Firmware information does not match", L"Firmware code block communication error"})
        texts.emplace_back(L"messagebox", s);
    // A floor on the count, so that a walk that finds too little cannot pass with few or no
    // checks.
    ASSERT_GE(texts.size(), 25u);

    auto cnDoc = LoadXml(L"translator:cn");
    auto enDoc = LoadXml(L"translator:en");
    const Catalogue cn = ReadCatalogue(*cnDoc), en = ReadCatalogue(*enDoc);
    for (const auto& [ctx, source] : texts) {
        const Str* zh = Translate(cn, ctx, source);
        const Str* eng = Translate(en, ctx, source);
        ASSERT_NE(zh, nullptr) << "cn lacks " << testing::PrintToString(ctx + L"/" + source);
        ASSERT_NE(eng, nullptr) << "en lacks " << testing::PrintToString(ctx + L"/" + source);
        // At least one character must lie at or above U+2E80, where the CJK blocks begin. The
        // English catalogue must map each source to itself.
        EXPECT_TRUE(std::any_of(zh->begin(), zh->end(), [](wchar_t c) { return c >= 0x2E80; }))
            << "cn shows " << testing::PrintToString(source) << " untranslated";
        EXPECT_EQ(*eng, source) << "en changes " << testing::PrintToString(source);
    }
    // Spot checks of particular translations. "Start" is checked here directly, even though it is
    // not among the texts listed above.
    EXPECT_EQ(*Translate(cn, L"mainWindow", L"Offline"), L"未联机");
    EXPECT_EQ(*Translate(cn, L"mainWindow", L"Start"), L"开始升级");
    EXPECT_EQ(*Translate(cn, L"main_menu", L"English"), L"英语(English)");
    EXPECT_EQ(*Translate(cn, L"messagebox", L"Firmware Upgrade Success"), L"固件升级成功");
    // No shared-context entry may translate "Varnhold", so the Chinese catalogue leaves that text
    // unchanged.
    EXPECT_EQ(Translate(cn, L"", L"Varnhold"), nullptr) << "the tray tip stays \"Varnhold\"";
}
