// Type identity, the type-testing cast, reference counting and the factory registry.
#include <gtest/gtest.h>

#include "IObjRef.h"
#include "SObjectFactoryMgr.h"

using namespace SOUI;

namespace {
// Counts live TWindow objects: the constructor adds one and the destructor takes one away. The
// registry test sets it to 0 and expects 0 again after the manager's scope, so every object made
// in that scope must be destroyed by its end.
int g_live = 0;

// Root of the test chain: SOUI_CLASS_NAME_DECL gives it no base type name (StaticBaseTypeName is
// null) and the kind OT_WINDOW, which TButton and its subclasses report too.
class TWindow : public IObject
{
    SOUI_CLASS_NAME_DECL(TWindow, L"window", OT_WINDOW)
public:
    TWindow() { ++g_live; }
    ~TWindow() override { --g_live; }
    // Only "text" is applied, and any other name gives E_NOTIMPL. The XML test still expects
    // InitFromXml to succeed with an "unknown" attribute present.
    HRESULT ApplyAttribute(const SStringW& name, const SStringW& value, BOOL) override
    {
        if (name == L"text")
        {
            text = value;
            return S_OK;
        }
        return E_NOTIMPL;
    }
    SStringW text;
};

class TButton : public TWindow
{
    SOUI_CLASS_NAME(TButton, TWindow, L"button")
};

class TRoundThumb : public TButton
{
    SOUI_CLASS_NAME(TRoundThumb, TButton, L"roundThumb")
};

// Its type name differs from TRoundThumb's only in case. Both lower-case to "roundthumb" under
// OT_WINDOW, so they compete for one registry key.
class TRoundThumb2 : public TButton // same key, different class
{
    SOUI_CLASS_NAME(TRoundThumb2, TButton, L"ROUNDthumb")
};

// Has the same lower-case name as TRoundThumb but the kind OT_SKIN, so the registry keeps it under
// a key of its own.
class TSkin : public IObject
{
    SOUI_CLASS_NAME_DECL(TSkin, L"roundthumb", OT_SKIN)
};

// Counts destructor runs so the test can see the exact Release that frees the object.
struct Counted : IObjRef
{
    static int deleted;
    ~Counted() override { ++deleted; }
};
int Counted::deleted = 0;
} // namespace

TEST(ObjectModel, IsOfTypeWalksTheChainExactly)
{
    TRoundThumb obj;
    EXPECT_STREQ(L"roundThumb", obj.GetTypeName());
    EXPECT_EQ(OT_WINDOW, obj.GetObjectKind());
    EXPECT_TRUE(obj.IsOfType(L"roundThumb"));
    EXPECT_TRUE(obj.IsOfType(L"button"));
    EXPECT_TRUE(obj.IsOfType(L"window"));
    // The comparison is case-sensitive: "roundthumb" does not match "roundThumb".
    EXPECT_FALSE(obj.IsOfType(L"roundthumb"));
    EXPECT_FALSE(obj.IsOfType(nullptr));
    EXPECT_STREQ(L"button", TRoundThumb::StaticBaseTypeName());
    EXPECT_EQ(nullptr, TWindow::StaticBaseTypeName());

    IObject* p = &obj;
    // sobj_cast gives back the pointer when the object is the requested type or derives from it.
    // It gives null for an unrelated type or a null input.
    EXPECT_EQ(&obj, sobj_cast<TButton>(p));
    TWindow plain;
    EXPECT_EQ(nullptr, sobj_cast<TButton>(static_cast<IObject*>(&plain)));
    EXPECT_EQ(nullptr, sobj_cast<TButton>(static_cast<IObject*>(nullptr)));
}

TEST(ObjectModel, InitFromXmlAppliesEveryAttribute)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(L"<button text=\"OK\" unknown=\"1\"/>"));
    TButton b;
    EXPECT_TRUE(b.InitFromXml(doc.first_child()));
    EXPECT_STREQ(L"OK", b.text.c_str());
}

TEST(ObjectModel, LastReleaseCallsFinalRelease)
{
    Counted::deleted = 0;
    // Starts with one reference. The smart pointer made from the raw pointer adds a second, and
    // leaving its scope drops back to one, so only the explicit final Release frees the object.
    auto* obj = new TObjRefImpl<Counted>();
    {
        SAutoRefPtr<Counted> ref(obj); // 2
        EXPECT_EQ(3, obj->AddRef());
        EXPECT_EQ(2, obj->Release());
    }
    EXPECT_EQ(0, Counted::deleted);
    EXPECT_EQ(0, obj->Release());
    EXPECT_EQ(1, Counted::deleted);
}

TEST(FactoryRegistry, FactoryDescribesCopiesAndMakes)
{
    TplSObjectFactory<TRoundThumb> f;
    // The key holds the lower-cased name, "roundThumb" to "roundthumb", while objects made by the
    // factory keep the original case in GetTypeName.
    SObjectInfo key = f.DescribeObject();
    EXPECT_STREQ(L"roundthumb", key.mName.c_str());
    EXPECT_EQ(OT_WINDOW, key.mType);
    EXPECT_STREQ(L"button", f.BaseTypeName());

    // The copy is owned by the caller and describes the same key. Each MakeObject call returns a
    // distinct new object.
    std::unique_ptr<SObjectFactory> copy(f.CopyFactory());
    EXPECT_TRUE(copy->DescribeObject() == key);
    std::unique_ptr<IObject> a(copy->MakeObject()), b(copy->MakeObject());
    EXPECT_NE(a.get(), b.get());
    EXPECT_STREQ(L"roundThumb", a->GetTypeName());
}

TEST(FactoryRegistry, FirstRegistrationWinsUnlessReplacing)
{
    g_live = 0;
    {
        SObjectFactoryMgr mgr;
        EXPECT_TRUE(mgr.TplRegisterFactory<TWindow>());
        EXPECT_TRUE(mgr.TplRegisterFactory<TButton>());
        EXPECT_TRUE(mgr.TplRegisterFactory<TRoundThumb>());
        // Same key as TRoundThumb (lower-case name plus kind), so the first registration stays.
        // The 4 factories are window, button, roundthumb as a window and roundthumb as a skin.
        EXPECT_FALSE(mgr.TplRegisterFactory<TRoundThumb2>()); // same lower-case key and kind
        EXPECT_TRUE(mgr.TplRegisterFactory<TSkin>());          // same name, other kind
        EXPECT_EQ(4u, mgr.GetFactoryCount());

        // Lookups ignore the case of the tag.
        std::unique_ptr<IObject> obj(mgr.CreateObject(SObjectInfo(L"RoundThumb", OT_WINDOW)));
        ASSERT_TRUE(obj);
        EXPECT_STREQ(L"roundThumb", obj->GetTypeName());
        std::unique_ptr<IObject> skin(mgr.CreateObject(SObjectInfo(L"roundthumb", OT_SKIN)));
        ASSERT_TRUE(skin);
        EXPECT_EQ(OT_SKIN, skin->GetObjectKind());
        EXPECT_EQ(nullptr, mgr.CreateObject(SObjectInfo(L"triangleSlider", OT_WINDOW)));

        // The base chain: roundthumb -> button -> window -> end.
        SObjectInfo info(L"roundThumb", OT_WINDOW);
        std::vector<SStringW> chain;
        while (info.IsValid())
        {
            chain.push_back(info.mName);
            info = mgr.BaseObjectInfo(info);
        }
        ASSERT_EQ(3u, chain.size());
        EXPECT_STREQ(L"button", chain[1].c_str());
        EXPECT_STREQ(L"window", chain[2].c_str());

        // Passing true replaces the factory under the existing key, so creation now yields
        // TRoundThumb2 with its own spelling of the name.
        EXPECT_TRUE(mgr.TplRegisterFactory<TRoundThumb2>(true));
        std::unique_ptr<IObject> replaced(mgr.CreateObject(SObjectInfo(L"roundthumb", OT_WINDOW)));
        EXPECT_STREQ(L"ROUNDthumb", replaced->GetTypeName());
        // Unregistering also matches the name without regard to case.
        EXPECT_TRUE(mgr.UnregisterFactory(SObjectInfo(L"RoundThumb", OT_WINDOW)));
        EXPECT_FALSE(mgr.HasFactory(SObjectInfo(L"roundthumb", OT_WINDOW)));
    }
    EXPECT_EQ(0, g_live);
}
