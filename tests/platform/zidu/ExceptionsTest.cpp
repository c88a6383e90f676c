// The class library's exceptions: thrown as pointers, told apart by their
// run-time classes, ended with Delete.
#include <gtest/gtest.h>

#include "zidu/Exceptions.h"

namespace {

// Throws through the AfxThrow helpers, catches the pointer as CException* and asks IsKindOf for
// its class before the derived fields are read. COleException::Process turns what was caught into
// a result code: an OLE exception gives its own, a memory exception E_OUTOFMEMORY and a file
// exception E_UNEXPECTED. Each handler ends with Delete, whether or not the object is a static
// one.
TEST(ExceptionsTest, MemoryExceptionIsOneStaticObject) {
  CException* first = nullptr;
  try {
    AfxThrowMemoryException();
  } catch (CException* e) {
    first = e;
    EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CMemoryException)));
    e->Delete();  // leaves the static object alone
  }
  try {
    AfxThrowMemoryException();
  } catch (CException* e) {
    EXPECT_EQ(e, first);
    EXPECT_EQ(COleException::Process(e), E_OUTOFMEMORY);
    e->Delete();
  }
}

TEST(ExceptionsTest, OleExceptionCarriesItsCode) {
  try {
    AfxThrowOleException(E_ACCESSDENIED);
  } catch (CException* e) {
    EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(COleException)));
    EXPECT_FALSE(e->IsKindOf(RUNTIME_CLASS(CMemoryException)));
    EXPECT_EQ(COleException::Process(e), E_ACCESSDENIED);
    e->Delete();
  }
}

TEST(ExceptionsTest, FileAndDispatchExceptionsKeepTheirDetails) {
  try {
    AfxThrowFileException(CFileException::fileNotFound, 2, u"C:\\a.bdd");
  } catch (CException* e) {
    auto* f = static_cast<CFileException*>(e);
    ASSERT_TRUE(e->IsKindOf(RUNTIME_CLASS(CFileException)));
    EXPECT_EQ(f->m_cause, CFileException::fileNotFound);
    EXPECT_EQ(f->m_lOsError, 2);
    EXPECT_EQ(f->m_strFileName, CString(u"C:\\a.bdd"));
    EXPECT_EQ(COleException::Process(e), E_UNEXPECTED);
    e->Delete();
  }
  try {
    AfxThrowOleDispatchExceptionScode(E_INVALIDARG, u"bad page");
  } catch (CException* e) {
    ASSERT_TRUE(e->IsKindOf(RUNTIME_CLASS(COleDispatchException)));
    EXPECT_EQ(static_cast<COleDispatchException*>(e)->m_scError, E_INVALIDARG);
    // Room for three letters and the terminator: "bad page" comes back cut to "bad", and the call
    // still reports success.
    WCHAR text[4];
    EXPECT_TRUE(e->GetErrorMessage(text, 4));
    EXPECT_EQ(std::u16string(text), u"bad");
    e->Delete();
  }
}

}  // namespace
