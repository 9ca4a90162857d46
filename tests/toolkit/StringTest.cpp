// The toolkit strings: formatting of wide and narrow arguments, conversions that keep Chinese,
// copy on write across copies and threads, and the editing operations.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "SString.h"

using namespace SOUI;

TEST(SString, FormatsWideAndNarrowArguments)
{
    SStringW w;
    // In a wide format %ls takes wide text and %hs narrow text. %05.1f rounds 3.14159 to "3.1" and
    // pads it with zeros to width 5, giving "003.1".
    w.Format(L"%ls  V%ls|%hs|%d|%05.1f", L"DSP", L"1.2", "narrow", -7, 3.14159);
    EXPECT_STREQ(L"DSP  V1.2|narrow|-7|003.1", w.c_str());

    SStringA a;
    // In a narrow format %s takes narrow text, and %ls takes wide text, which is converted.
    a.Format("%s:%d:%ls", "file", 42, L"wide");
    EXPECT_STREQ("file:42:wide", a.c_str());

    w.AppendFormat(L"+%d", 5);
    EXPECT_TRUE(w.EndsWith(L"|003.1+5"));
}

TEST(SString, FormatsLongTextsBeyondAnyFirstGuess)
{
    // The result has 100000 characters plus the two brackets, so 100002, and the formatter must
    // grow its buffer far beyond a small first size.
    std::wstring big(100000, L'x');
    SStringW w;
    ASSERT_TRUE(w.Format(L"<%ls>", big.c_str()));
    EXPECT_EQ(100002, w.GetLength());
    EXPECT_EQ(L'>', w[100001]);
}

TEST(SString, ChineseSurvivesUtf8BothWays)
{
    const wchar_t* zh = L"固件升级成功";
    SStringA u8 = S_CW2U8(zh);
    // Six characters at three bytes each give 18, and converting back yields the original wide
    // text.
    EXPECT_EQ(18, u8.GetLength()); // three bytes a character
    EXPECT_STREQ(zh, S_CU82W(u8).c_str());

    SStringW w;
    w.Format(L"%ls %hs", zh, "ok");
    EXPECT_STREQ(L"固件升级成功 ok", w.c_str());
    EXPECT_TRUE(S_CW2A(L"").IsEmpty());
    EXPECT_STREQ(L"abc", S_CA2W("abc").c_str()); // ASCII is the same in every code page
}

TEST(SString, CopiesShareUntilOneChanges)
{
    SStringW a(L"status");
    SStringW b = a;
    // The copy shares the buffer, so both pointers are equal. The append gives b its own buffer
    // and leaves a untouched.
    EXPECT_EQ(a.c_str(), b.c_str());
    b += L"!";
    EXPECT_STREQ(L"status", a.c_str());
    EXPECT_STREQ(L"status!", b.c_str());

    // GetBuffer(20) returns writable room for at least 20 characters without touching b's text.
    // ReleaseBuffer takes the length from the terminator: "rewritten" is 9.
    wchar_t* p = a.GetBuffer(20);
    wcscpy(p, L"rewritten");
    a.ReleaseBuffer();
    EXPECT_STREQ(L"rewritten", a.c_str());
    EXPECT_EQ(9, a.GetLength());
    EXPECT_STREQ(L"status!", b.c_str());
}

TEST(SString, CopiesTravelBetweenThreads)
{
    SStringW shared(L"failure text");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([shared] {
            for (int i = 0; i < 20000; ++i)
            {
                SStringW copy = shared;
                SStringW other(copy);
                copy = other;
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_STREQ(L"failure text", shared.c_str());
}

TEST(SString, EditingOperations)
{
    SStringW s(L"  Hello, World \t");
    s.Trim();
    EXPECT_STREQ(L"Hello, World", s.c_str());
    // In "Hello, World" the 'W' is at index 7, the first 'o' at 4 and the last 'o' at 8.
    EXPECT_EQ(7, s.Find(L"World"));
    EXPECT_EQ(4, s.Find(L'o'));
    EXPECT_EQ(8, s.ReverseFind(L'o'));
    EXPECT_EQ(-1, s.Find(L"xyz"));
    EXPECT_STREQ(L"Hello", s.Left(5).c_str());
    EXPECT_STREQ(L"World", s.Mid(7).c_str());
    EXPECT_STREQ(L"rld", s.Right(3).c_str());
    // A start past the end gives an empty string, and a count over the length gives the whole
    // string.
    EXPECT_STREQ(L"", s.Mid(50).c_str());
    EXPECT_STREQ(L"Hello, World", s.Right(99).c_str());

    SStringW t = s;
    // Replace returns the number of replacements: two 'l' in "Hello" and one in "World".
    EXPECT_EQ(3, t.Replace(L'l', L'L'));
    EXPECT_STREQ(L"HeLLo, WorLd", t.c_str());
    // "HeLLo, WorLd" holds one "LL" and becomes "Helo, WorLd". Its single lower-case 'l' is then
    // replaced by nothing, which deletes it: "Heo, WorLd".
    EXPECT_EQ(1, t.Replace(L"LL", L"l"));
    EXPECT_EQ(1, t.Replace(L"l", L""));
    EXPECT_STREQ(L"Heo, WorLd", t.c_str());
    EXPECT_STREQ(L"HEO, WORLD", t.MakeUpper().c_str());
    EXPECT_STREQ(L"heo, world", t.MakeLower().c_str());
    // s is unchanged because editing t gave t its own buffer first.
    EXPECT_STREQ(L"Hello, World", s.c_str());

    EXPECT_EQ(0, SStringW(L"ButtonEx").CompareNoCase(L"buttonex"));
    EXPECT_NE(0, SStringW(L"ButtonEx").Compare(L"buttonex"));
    EXPECT_TRUE(SStringW(L"a") < SStringW(L"b"));
    EXPECT_TRUE(SStringW(L"abc") == L"abc");
    EXPECT_STREQ(L"x-y", (SStringW(L"x") + L"-" + SStringW(L"y")).c_str());

    SStringA n("xxabcxx");
    n.Trim('x');
    EXPECT_STREQ("abc", n.c_str());

    // The source of both the assignment and the append lies inside s itself. 2 characters from
    // index 1 ("el") go after "Hello".
    s = s.Mid(0, 5); // assigning a piece of itself
    EXPECT_STREQ(L"Hello", s.c_str());
    s.Append(s.c_str() + 1, 2);
    EXPECT_STREQ(L"Helloel", s.c_str());
}

TEST(SString, SplitDropsEmptyPiecesUnlessAsked)
{
    // Splitting ",a,,b," gives the pieces "", "a", "", "b", "". By default the three empty ones
    // are dropped.
    auto pieces = SplitString(SStringW(L",a,,b,"), L',');
    ASSERT_EQ(2u, pieces.size());
    EXPECT_STREQ(L"a", pieces[0].c_str());
    EXPECT_STREQ(L"b", pieces[1].c_str());
    EXPECT_EQ(5u, SplitString(SStringW(L",a,,b,"), L',', true).size());
    // An empty input gives no pieces at all.
    EXPECT_TRUE(SplitString(SStringA(""), ';').empty());
}
