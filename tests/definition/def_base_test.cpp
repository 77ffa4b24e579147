/*
 * Checks the base of the definition objects: copying through CopyTo and Clone, the kind
 * predicates, parent lookup, and the reports written to ERR_u.LOG when a base object is asked to
 * draw or reports an error. A subclass with one field of its own shows how a copy chains to the
 * base's CopyTo.
 */
#include "definition/def_base.h"
#include "control/run_test_env.h"

using runtest::ReadFile;

namespace {

class DefBaseTest : public runtest::InTempDir {};

// A class with a copy of its own, as the layout classes build them.
class CCopyable : public CdbDefBase {
public:
    CCopyable() = default;
    explicit CCopyable(int32_t kind) : CdbDefBase(kind) {}
    // Clone builds a fresh object and lets CopyTo fill it, so the subclass's field and the base's
    // state travel by one path.
    CdbDefBase* Clone() override { return CopyTo(new CCopyable); }
    CdbDefBase* CopyTo(CdbDefBase* dst) override
    {
        // The cast holds only because Clone passes a CCopyable; the base's CopyTo then copies
        // name, parent and kind.
        static_cast<CCopyable*>(dst)->m_nValue = m_nValue;
        return CdbDefBase::CopyTo(dst);
    }
    int m_nValue = 0;
};

TEST_F(DefBaseTest, CopyToCarriesNameParentAndWholeKind)
{
    CdbDefBase parent(0x202);
    CCopyable src(0x401);
    src.SetName("ITEM");
    src.SetParent(&parent);
    src.SetTaken();
    src.m_nValue = 7;

    std::unique_ptr<CdbDefBase> copy(src.Clone());
    ASSERT_NE(copy.get(), &src);
    EXPECT_STREQ(copy->GetNamePtr(), "ITEM");
    EXPECT_NE(copy->GetNamePtr(), src.GetNamePtr());   // its own copy
    // 0x401 plus the taken flag set by SetTaken reads back as 0x2401, so the copy carries the
    // whole kind, flag included.
    EXPECT_EQ(copy->GetKind(), 0x2401);
    EXPECT_TRUE(copy->IsTaken());
    EXPECT_EQ(static_cast<CCopyable*>(copy.get())->m_nValue, 7);
    EXPECT_EQ(copy->GetParentUnchecked(), &parent);
}

TEST_F(DefBaseTest, CopyWithoutNameOrParentKeepsTheTargets)
{
    CdbDefBase keep(0x202);
    CdbDefBase src(0x201);
    CdbDefBase dst;
    dst.SetName("OLD");
    dst.SetParent(&keep);
    // With no name or parent on the source, the target keeps its own; only the kind is
    // overwritten.
    src.CopyTo(&dst);
    EXPECT_STREQ(dst.GetNamePtr(), "OLD");
    EXPECT_EQ(dst.GetParentUnchecked(), &keep);
    EXPECT_EQ(dst.GetKind(), 0x201);
    EXPECT_EQ(src.GetNamePtr(), nullptr);
}

TEST_F(DefBaseTest, DefaultCloneSharesTheObject)
{
    CdbDefBase shared(0x803);
    // The base Clone hands back the object itself rather than a new one.
    EXPECT_EQ(shared.Clone(), &shared);
}

TEST_F(DefBaseTest, KindPredicates)
{
    // The table reads 0x2000 as the taken flag and 0x8000 as the block-reference flag;
    // IsKindOf(0x201) is true for 0x201 with or without either.
    struct Case { int32_t kind; bool page, blockRef, item, taken, isBlock; } cases[] = {
        {0x101, true, false, false, false, false},
        {0x2101, true, false, false, true, false},
        {0x8201, false, true, false, false, true},
        {0xA201, false, true, false, true, true},
        {0x201, false, false, false, false, true},
        {0x2201, false, false, false, true, true},
        {0x425, false, false, true, false, false},
        {0, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        CdbRoot r(c.kind);
        EXPECT_EQ(r.IsPage() != 0, c.page) << std::hex << c.kind;
        EXPECT_EQ(r.IsBlockRef() != 0, c.blockRef) << std::hex << c.kind;
        EXPECT_EQ(r.IsItemKind() != 0, c.item) << std::hex << c.kind;
        EXPECT_EQ(r.IsTaken() != 0, c.taken) << std::hex << c.kind;
        EXPECT_EQ(r.IsKindOf(0x201), c.isBlock) << std::hex << c.kind;
    }
}

TEST_F(DefBaseTest, ParentOnlyForPagesAndBlockReferences)
{
    CdbDefBase root(0x101);
    CdbDefBase page(0x101), ref(0xA201), item(0x401);
    page.SetParent(&root);
    ref.SetParent(&root);
    item.SetParent(&root);
    EXPECT_EQ(page.GetParent(), &root);
    EXPECT_EQ(ref.GetParent(), &root);
    // An item kind has no parent to give: the call returns null and logs "No Parent Object" once.
    EXPECT_EQ(item.GetParent(), nullptr);
    EXPECT_EQ(ReadFile("ERR_u.LOG"), "No Parent Object\r\n");
}

TEST_F(DefBaseTest, OutputWithoutDrawingIsReportedAndGoesOn)
{
    CdbDefBase obj(0x803);
    EXPECT_EQ(obj.OutputItem(), 0);
    obj.SetName("S1");
    EXPECT_EQ(obj.ObjectError(1200, 3, "GetMaxLimit"), -1200);
    CdbDefBase unnamed(0x8201);
    // The same report on an unnamed 0x8201 returns 0 instead of the negated number, and the name
    // prints as (null).
    EXPECT_EQ(unnamed.ObjectError(50, 1, "F"), 0);
    EXPECT_EQ(ReadFile("ERR_u.LOG"),
              "Execution Object Does Not Exist\r\n"
              "[Object Error] ObjectName:S1 / Type:0803 / FunctionName:GetMaxLimit / ErrorNo:3\r\n"
              "[Object Error] ObjectName:(null) / Type:8201 / FunctionName:F / ErrorNo:1\r\n");
}

}  // namespace
