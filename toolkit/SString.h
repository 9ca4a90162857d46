/*
 * TStringT holds only a pointer to one heap block: a Data header followed by the characters and
 * their terminator. A null pointer stands for the empty string. Reads go through c_str, which
 * falls back to a static empty text. Writes go through PrepareWrite or MakeUnique, which give the
 * string its own block when it is shared or too small, and then through SetLength, which stores
 * the length and places the terminator. Edits that change the layout (string Replace, Remove,
 * Insert, Delete) build a new string and assign it. Character work is sent to SCharTraits.
 */
#pragma once
// Reference-counted strings of the toolkit: SStringW (wide), SStringA (narrow), SStringT (= wide).
//
// Copies share one buffer until one of them is changed (copy on write). The share count is atomic,
// so copies may travel between threads; one string object itself is not meant to be changed by two
// threads at once. An empty string holds no buffer at all, so strings are usable from static
// constructors without any other static being ready.
//
// Formatting: in wide formats write %ls for wide arguments and %hs for narrow ones (%s means a
// narrow string there). Conversions: S_CW2A / S_CA2W go through a code page (the ANSI code page by
// default, CP_UTF8 where text must survive whatever the system's code page is).
#include <windows.h>

#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <new>
#include <vector>

namespace SOUI {

// Character helpers that the string template dispatches to.
template <typename T> struct SCharTraits;

template <> struct SCharTraits<char>
{
    static size_t Length(const char* s);
    static int Compare(const char* a, const char* b);
    static int CompareNoCase(const char* a, const char* b);
    static char ToLower(char c);
    static char ToUpper(char c);
    static bool IsSpace(char c);
    // Formats into a fresh buffer; returns false when the format cannot be produced.
    static bool FormatV(std::vector<char>& out, const char* fmt, va_list args);
};

template <> struct SCharTraits<wchar_t>
{
    static size_t Length(const wchar_t* s);
    static int Compare(const wchar_t* a, const wchar_t* b);
    static int CompareNoCase(const wchar_t* a, const wchar_t* b);
    static wchar_t ToLower(wchar_t c);
    static wchar_t ToUpper(wchar_t c);
    static bool IsSpace(wchar_t c);
    static bool FormatV(std::vector<wchar_t>& out, const wchar_t* fmt, va_list args);
};

template <typename T> class TStringT
{
    typedef SCharTraits<T> Traits;

    // AllocData places the Data header and nCapacity+1 characters in one allocation, so Chars is
    // simply the address just past the header.
    struct Data
    {
        // Counts the strings sharing this block. The block is freed when the count drops from 1.
        std::atomic<long> nRefs;
        int nLength;   // characters in use, without the terminator
        int nCapacity; // characters that fit, without the terminator
        T* Chars() { return reinterpret_cast<T*>(this + 1); }
    };

public:
    typedef T XCHAR;

    TStringT() : m_pData(nullptr) {}
    // A relaxed increment is enough because the source already holds a reference that keeps the
    // block alive.
    TStringT(const TStringT& src) : m_pData(src.m_pData)
    {
        if (m_pData) m_pData->nRefs.fetch_add(1, std::memory_order_relaxed);
    }
    // The source is left empty (null), not sharing.
    TStringT(TStringT&& src) noexcept : m_pData(src.m_pData) { src.m_pData = nullptr; }
    TStringT(const T* psz) : m_pData(nullptr) { Assign(psz, psz ? (int)Traits::Length(psz) : 0); }
    // A null pointer or a non-positive length yields an empty string.
    TStringT(const T* pch, int nLength) : m_pData(nullptr) { Assign(pch, pch ? nLength : 0); }
    // Fills a fresh block, so ('-', 3) gives "---". A non-positive count leaves the string empty
    // without allocating.
    TStringT(T ch, int nRepeat = 1) : m_pData(nullptr)
    {
        if (nRepeat <= 0) return;
        T* p = PrepareWrite(nRepeat, false);
        for (int i = 0; i < nRepeat; ++i) p[i] = ch;
        SetLength(nRepeat);
    }
    ~TStringT() { ReleaseData(m_pData); }

    TStringT& operator=(const TStringT& src)
    {
        // Nothing is done when both strings already share a block, which includes self-assignment
        // and two empty strings. Otherwise the new block gains its reference before the old one is
        // released.
        if (src.m_pData != m_pData)
        {
            Data* old = m_pData;
            m_pData = src.m_pData;
            if (m_pData) m_pData->nRefs.fetch_add(1, std::memory_order_relaxed);
            ReleaseData(old);
        }
        return *this;
    }
    TStringT& operator=(TStringT&& src) noexcept
    {
        if (this != &src)
        {
            ReleaseData(m_pData);
            m_pData = src.m_pData;
            src.m_pData = nullptr;
        }
        return *this;
    }
    TStringT& operator=(const T* psz)
    {
        Assign(psz, psz ? (int)Traits::Length(psz) : 0);
        return *this;
    }
    TStringT& operator=(T ch)
    {
        Assign(&ch, 1);
        return *this;
    }

    // --- access ---
    int GetLength() const { return m_pData ? m_pData->nLength : 0; }
    bool IsEmpty() const { return GetLength() == 0; }
    const T* c_str() const { return m_pData ? m_pData->Chars() : EmptyText(); }
    operator const T*() const { return c_str(); }
    // An index outside the text yields 0 instead of reading past the end.
    T GetAt(int i) const { return (i >= 0 && i < GetLength()) ? c_str()[i] : T(0); }
    T operator[](int i) const { return GetAt(i); }
    void SetAt(int i, T ch)
    {
        if (i < 0 || i >= GetLength()) return;
        // MakeUnique detaches a shared block first, so other copies keep the old character.
        MakeUnique()[i] = ch;
    }
    void Empty()
    {
        ReleaseData(m_pData);
        m_pData = nullptr;
    }

    // Returns a writable buffer of at least nMinLength characters (plus terminator) holding the
    // current text; finish with ReleaseBuffer.
    T* GetBuffer(int nMinLength = 0)
    {
        // Never shrinks below the current length, and an empty string still gets room for one
        // character. The length stays unchanged until ReleaseBuffer. For example, GetBuffer(10) on
        // "abc" gives capacity of at least 10 with length 3.
        int len = GetLength();
        if (nMinLength < len) nMinLength = len;
        if (nMinLength == 0) nMinLength = 1; // a buffer to write into even for an empty string
        T* p = PrepareWrite(nMinLength, true);
        return p;
    }
    // Sets the length to nNewLength, or to the text up to the first NUL when it is -1.
    void ReleaseBuffer(int nNewLength = -1)
    {
        if (!m_pData) return;
        // Any length the block cannot hold, or -1, is replaced by a scan for the first NUL within
        // capacity. Writing "hi" plus NUL therefore gives length 2.
        if (nNewLength < 0 || nNewLength > m_pData->nCapacity)
        {
            const T* p = m_pData->Chars();
            int n = 0;
            while (n < m_pData->nCapacity && p[n]) ++n;
            nNewLength = n;
        }
        SetLength(nNewLength);
    }
    T* GetBufferSetLength(int nLength)
    {
        T* p = GetBuffer(nLength);
        // The buffer is reserved first so SetLength never writes past capacity. A negative length
        // becomes 0.
        SetLength(nLength < 0 ? 0 : nLength);
        return p;
    }

    // --- comparison ---
    int Compare(const T* psz) const { return Traits::Compare(c_str(), psz ? psz : EmptyText()); }
    int CompareNoCase(const T* psz) const { return Traits::CompareNoCase(c_str(), psz ? psz : EmptyText()); }
    bool operator==(const TStringT& s) const
    {
        // A shared block (including both null) is equal at once. Otherwise all nLength units are
        // compared, so embedded NULs count here, unlike the const T* and ordering forms.
        if (m_pData == s.m_pData) return true;
        if (GetLength() != s.GetLength()) return false;
        const T* a = c_str();
        const T* b = s.c_str();
        for (int i = 0; i < GetLength(); ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
    bool operator!=(const TStringT& s) const { return !(*this == s); }
    bool operator==(const T* psz) const { return Compare(psz) == 0; }
    bool operator!=(const T* psz) const { return Compare(psz) != 0; }
    // Ordering is case-sensitive code-unit order from strcmp/wcscmp, which SObjectInfo relies on
    // as a map key.
    bool operator<(const TStringT& s) const { return Compare(s.c_str()) < 0; }
    bool operator>(const TStringT& s) const { return Compare(s.c_str()) > 0; }
    bool operator<=(const TStringT& s) const { return Compare(s.c_str()) <= 0; }
    bool operator>=(const TStringT& s) const { return Compare(s.c_str()) >= 0; }

    // --- concatenation ---
    TStringT& Append(const T* pch, int n)
    {
        // A null source or a non-positive count leaves the string unchanged.
        if (!pch || n <= 0) return *this;
        int len = GetLength();
        // PrepareWrite may move the text and free the old block, so a source inside our own text
        // is copied out first. s.Append(s.c_str(), len) takes this path.
        if (m_pData && pch >= m_pData->Chars() && pch < m_pData->Chars() + len)
        {
            TStringT copy(pch, n); // appending a piece of ourselves: the buffer may move
            return Append(copy.c_str(), n);
        }
        // When unshared, the block grows to at least one and a half times its capacity: appending
        // to length 11 in a capacity-10 block allocates 15.
        T* p = PrepareWrite(len + n, true);
        for (int i = 0; i < n; ++i) p[len + i] = pch[i];
        SetLength(len + n);
        return *this;
    }
    TStringT& Append(const T* psz) { return Append(psz, psz ? (int)Traits::Length(psz) : 0); }
    TStringT& Append(const TStringT& s) { return Append(s.c_str(), s.GetLength()); }
    TStringT& Append(T ch) { return Append(&ch, 1); }
    TStringT& operator+=(const TStringT& s) { return Append(s); }
    TStringT& operator+=(const T* psz) { return Append(psz); }
    TStringT& operator+=(T ch) { return Append(ch); }

    friend TStringT operator+(const TStringT& a, const TStringT& b)
    {
        // r starts by sharing a's block, and the Append then gives it its own copy before writing.
        TStringT r(a);
        r.Append(b);
        return r;
    }
    friend TStringT operator+(const TStringT& a, const T* b)
    {
        TStringT r(a);
        r.Append(b);
        return r;
    }
    friend TStringT operator+(const T* a, const TStringT& b)
    {
        TStringT r(a);
        r.Append(b);
        return r;
    }
    friend TStringT operator+(const TStringT& a, T b)
    {
        TStringT r(a);
        r.Append(b);
        return r;
    }
    friend TStringT operator+(T a, const TStringT& b)
    {
        TStringT r(a);
        r.Append(b);
        return r;
    }

    // --- formatting ---
    bool __cdecl Format(const T* fmt, ...)
    {
        va_list args;
        va_start(args, fmt);
        bool ok = FormatV(fmt, args);
        va_end(args);
        return ok;
    }
    // Replaces the text with the formatted one; on a format error the string becomes empty.
    bool FormatV(const T* fmt, va_list args)
    {
        std::vector<T> buf;
        // A null format or a failed format empties the string and reports false.
        if (!fmt || !Traits::FormatV(buf, fmt, args))
        {
            Empty();
            return false;
        }
        // Length stops at the first NUL, so anything printed after an embedded NUL (for example %c
        // with 0) is dropped.
        Assign(buf.data(), (int)Traits::Length(buf.data()));
        return true;
    }
    bool __cdecl AppendFormat(const T* fmt, ...)
    {
        va_list args;
        va_start(args, fmt);
        std::vector<T> buf;
        // Unlike FormatV, a failure here leaves the existing text unchanged.
        bool ok = fmt && Traits::FormatV(buf, fmt, args);
        va_end(args);
        if (ok) Append(buf.data());
        return ok;
    }

    // --- searching and pieces ---
    int Find(T ch, int nStart = 0) const
    {
        // A negative start counts from 0. A start at or past the end finds nothing.
        if (nStart < 0) nStart = 0;
        const T* p = c_str();
        for (int i = nStart; i < GetLength(); ++i)
            if (p[i] == ch) return i;
        return -1;
    }
    int Find(const T* pszSub, int nStart = 0) const
    {
        if (!pszSub) return -1;
        // An empty substring matches at the start position whenever it lies within the text:
        // Find("", 2) on "abc" gives 2, and Find("", 5) gives -1.
        int n = (int)Traits::Length(pszSub);
        if (nStart < 0) nStart = 0;
        const T* p = c_str();
        for (int i = nStart; i + n <= GetLength(); ++i)
        {
            int k = 0;
            while (k < n && p[i + k] == pszSub[k]) ++k;
            if (k == n) return i;
        }
        return -1;
    }
    int ReverseFind(T ch) const
    {
        const T* p = c_str();
        for (int i = GetLength() - 1; i >= 0; --i)
            if (p[i] == ch) return i;
        return -1;
    }
    int FindOneOf(const T* pszSet) const
    {
        // Returns the first position holding any character of the set. An empty set finds nothing.
        if (!pszSet) return -1;
        const T* p = c_str();
        for (int i = 0; i < GetLength(); ++i)
            for (const T* s = pszSet; *s; ++s)
                if (p[i] == *s) return i;
        return -1;
    }
    bool StartsWith(const T* prefix) const
    {
        // A null or empty prefix always matches, since Left(0) is empty. The same holds for a
        // suffix below.
        if (!prefix) return true;
        int n = (int)Traits::Length(prefix);
        return n <= GetLength() && Left(n) == prefix;
    }
    bool EndsWith(const T* suffix) const
    {
        if (!suffix) return true;
        int n = (int)Traits::Length(suffix);
        return n <= GetLength() && Right(n) == suffix;
    }

    // Clamps both bounds: "hello".Mid(1,3) is "ell" and Mid(3,10) is "lo". Asking for the whole
    // text returns a copy that shares the block.
    TStringT Mid(int nFirst, int nCount = -1) const
    {
        int len = GetLength();
        if (nFirst < 0) nFirst = 0;
        if (nFirst >= len) return TStringT();
        if (nCount < 0 || nFirst + nCount > len) nCount = len - nFirst;
        if (nFirst == 0 && nCount == len) return *this;
        return TStringT(c_str() + nFirst, nCount);
    }
    TStringT Left(int nCount) const { return Mid(0, nCount < 0 ? 0 : nCount); }
    // A count covering the whole text returns a shared copy. A count of 0 or less returns empty.
    TStringT Right(int nCount) const
    {
        int len = GetLength();
        if (nCount <= 0) return TStringT();
        if (nCount >= len) return *this;
        return TStringT(c_str() + len - nCount, nCount);
    }

    // --- changing in place ---
    TStringT& MakeLower()
    {
        // An empty string is returned as is, with no allocation. Otherwise MakeUnique detaches the
        // block so shared copies keep their case.
        if (IsEmpty()) return *this;
        T* p = MakeUnique();
        for (int i = 0; i < GetLength(); ++i) p[i] = Traits::ToLower(p[i]);
        return *this;
    }
    TStringT& MakeUpper()
    {
        if (IsEmpty()) return *this;
        T* p = MakeUnique();
        for (int i = 0; i < GetLength(); ++i) p[i] = Traits::ToUpper(p[i]);
        return *this;
    }
    // With ch 0, trailing white space is trimmed as IsSpace judges it. Otherwise only ch is
    // trimmed. "ab  " becomes "ab". The string is replaced only when something was cut.
    TStringT& TrimRight(T ch = 0)
    {
        int len = GetLength();
        const T* p = c_str();
        while (len > 0 && (ch ? p[len - 1] == ch : Traits::IsSpace(p[len - 1]))) --len;
        if (len != GetLength()) *this = Left(len);
        return *this;
    }
    TStringT& TrimLeft(T ch = 0)
    {
        int i = 0;
        const T* p = c_str();
        while (i < GetLength() && (ch ? p[i] == ch : Traits::IsSpace(p[i]))) ++i;
        if (i) *this = Mid(i);
        return *this;
    }
    TStringT& Trim(T ch = 0)
    {
        // Trims the right side first, so the left scan sees the shorter text.
        TrimRight(ch);
        return TrimLeft(ch);
    }
    // Replaces every occurrence; returns how many were replaced.
    int Replace(T chOld, T chNew)
    {
        // A string without chOld is left untouched and no block is copied.
        if (Find(chOld) < 0) return 0;
        int n = 0;
        T* p = MakeUnique();
        for (int i = 0; i < GetLength(); ++i)
            if (p[i] == chOld)
            {
                p[i] = chNew;
                ++n;
            }
        return n;
    }
    // Matches are found left to right without overlap, and scanning resumes after each match.
    // "aaa" with "aa" replaced by "b" becomes "ba" and returns 1. A null or empty replacement
    // deletes the matches.
    int Replace(const T* pszOld, const T* pszNew)
    {
        if (!pszOld || !*pszOld) return 0;
        int nOld = (int)Traits::Length(pszOld);
        int nNew = pszNew ? (int)Traits::Length(pszNew) : 0;
        TStringT result;
        int n = 0, pos = 0, hit;
        while ((hit = Find(pszOld, pos)) >= 0)
        {
            result.Append(c_str() + pos, hit - pos);
            result.Append(pszNew, nNew);
            pos = hit + nOld;
            ++n;
        }
        // With no match the original string, and any sharing, stays as it was.
        if (n)
        {
            result.Append(c_str() + pos, GetLength() - pos);
            *this = result;
        }
        return n;
    }
    int Remove(T ch)
    {
        // "a-b-c" without '-' becomes "abc" and 2 is returned.
        if (Find(ch) < 0) return 0;
        TStringT result;
        int n = 0;
        for (int i = 0; i < GetLength(); ++i)
        {
            if (c_str()[i] == ch) ++n;
            else result.Append(c_str()[i]);
        }
        *this = result;
        return n;
    }
    // The index is clamped to the text, and the new length is returned. "abc".Insert(1, "XY")
    // gives "aXYbc" and 5. A null psz inserts nothing.
    int Insert(int nIndex, const T* psz)
    {
        int len = GetLength();
        if (nIndex < 0) nIndex = 0;
        if (nIndex > len) nIndex = len;
        TStringT result(c_str(), nIndex);
        result.Append(psz);
        result.Append(c_str() + nIndex, len - nIndex);
        *this = result;
        return GetLength();
    }
    int Insert(int nIndex, T ch)
    {
        // A NUL character measures as empty text, so inserting 0 adds nothing.
        T s[2] = {ch, 0};
        return Insert(nIndex, s);
    }
    // "abcdef".Delete(2, 3) gives "abf" and returns 3. A count that runs past the end is cut at
    // the end. A non-positive count, or an index past the end, changes nothing.
    int Delete(int nIndex, int nCount = 1)
    {
        int len = GetLength();
        if (nIndex < 0) nIndex = 0;
        if (nCount <= 0 || nIndex >= len) return len;
        if (nIndex + nCount > len) nCount = len - nIndex;
        TStringT result(c_str(), nIndex);
        result.Append(c_str() + nIndex + nCount, len - nIndex - nCount);
        *this = result;
        return GetLength();
    }

private:
    static const T* EmptyText()
    {
        // A shared static terminator lets c_str return a valid empty text without any allocation.
        static const T s_empty[1] = {0};
        return s_empty;
    }
    static Data* AllocData(int nCapacity)
    {
        // Reserves the header plus nCapacity+1 characters. For wide text with capacity 5 that is
        // sizeof(Data) plus 12 bytes.
        void* mem = ::operator new(sizeof(Data) + (size_t(nCapacity) + 1) * sizeof(T));
        Data* d = new (mem) Data;
        d->nRefs.store(1, std::memory_order_relaxed);
        d->nLength = 0;
        d->nCapacity = nCapacity;
        d->Chars()[0] = 0;
        return d;
    }
    static void ReleaseData(Data* d)
    {
        // The acq_rel decrement makes the last owner see every earlier write before it destroys
        // the block. A null block is ignored.
        if (d && d->nRefs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        {
            d->~Data();
            ::operator delete(d);
        }
    }
    // Gives this string its own buffer of at least nCapacity characters; keeps the text when asked.
    T* PrepareWrite(int nCapacity, bool bKeep)
    {
        // A block is reused only when this string is its sole owner (count 1). A shared block is
        // always copied, even when it is large enough.
        bool shared = m_pData && m_pData->nRefs.load(std::memory_order_acquire) != 1;
        if (m_pData && !shared && m_pData->nCapacity >= nCapacity) return m_pData->Chars();
        int cap = nCapacity;
        if (m_pData && !shared)
        {
            // Growth applies only when an unshared block is outgrown. Detaching from a shared
            // block allocates just what was asked.
            int grow = m_pData->nCapacity + m_pData->nCapacity / 2; // amortised growth
            if (grow > cap) cap = grow;
        }
        // When keeping the text, the new block must hold at least the current length.
        if (bKeep && cap < GetLength()) cap = GetLength();
        Data* d = AllocData(cap);
        if (bKeep && m_pData)
        {
            int n = m_pData->nLength;
            // Copies the terminator too (i <= n), so the new block is valid text right away.
            for (int i = 0; i <= n; ++i) d->Chars()[i] = m_pData->Chars()[i];
            d->nLength = n;
        }
        // The old block is released only after its text was copied. For a shared block this only
        // drops our reference.
        ReleaseData(m_pData);
        m_pData = d;
        return d->Chars();
    }
    // Keeps the text and asks for no more room than the current length, so it only copies when the
    // block is shared.
    T* MakeUnique() { return PrepareWrite(GetLength(), true); }
    // The caller must have reserved at least n characters, because the terminator is written at
    // position n.
    void SetLength(int n)
    {
        if (!m_pData) return;
        m_pData->nLength = n;
        m_pData->Chars()[n] = 0;
    }
    void Assign(const T* pch, int n)
    {
        if (!pch || n <= 0)
        {
            Empty();
            return;
        }
        // PrepareWrite may free the block that pch points into before the copy loop runs, so a
        // source inside our own text, terminator included, is first copied into a separate string.
        if (m_pData && pch >= m_pData->Chars() && pch <= m_pData->Chars() + m_pData->nLength)
        {
            TStringT copy(pch, n); // assigning a piece of ourselves
            *this = copy;
            return;
        }
        // The old text is not kept, since every character is overwritten next.
        T* p = PrepareWrite(n, false);
        for (int i = 0; i < n; ++i) p[i] = pch[i];
        SetLength(n);
    }

    // Null means empty. Every non-null block has at least this reference.
    Data* m_pData;
};

typedef TStringT<wchar_t> SStringW;
typedef TStringT<char> SStringA;
typedef SStringW SStringT;

// Conversions between narrow and wide text through a code page.
SStringA S_CW2A(const wchar_t* text, UINT codePage = CP_ACP);
SStringW S_CA2W(const char* text, UINT codePage = CP_ACP);
inline SStringA S_CW2A(const SStringW& text, UINT codePage = CP_ACP) { return S_CW2A(text.c_str(), codePage); }
inline SStringW S_CA2W(const SStringA& text, UINT codePage = CP_ACP) { return S_CA2W(text.c_str(), codePage); }
// Both UTF-8 helpers fix the code page to CP_UTF8, whatever the system's ANSI code page is.
inline SStringA S_CW2U8(const SStringW& text) { return S_CW2A(text.c_str(), CP_UTF8); }
inline SStringW S_CU82W(const SStringA& text) { return S_CA2W(text.c_str(), CP_UTF8); }
// SStringT is wide.
inline SStringT S_CW2T(const SStringW& text) { return text; }
// SStringT and SStringW are the same type, so these "conversions" return a copy that shares the
// block.
inline SStringW S_CT2W(const SStringT& text) { return text; }
inline SStringT S_CA2T(const char* text, UINT codePage = CP_ACP) { return S_CA2W(text, codePage); }
inline SStringA S_CT2A(const SStringT& text, UINT codePage = CP_ACP) { return S_CW2A(text, codePage); }

// Splits the text at every separator; empty pieces are dropped unless bKeepEmpty.
std::vector<SStringW> SplitString(const SStringW& text, wchar_t separator, bool bKeepEmpty = false);
// Both overloads use the same splitting rules, so narrow and wide text split alike.
std::vector<SStringA> SplitString(const SStringA& text, char separator, bool bKeepEmpty = false);

} // namespace SOUI
