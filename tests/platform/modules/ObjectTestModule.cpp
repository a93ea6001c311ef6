// A second module for the object-model tests, built like a deliverable (hidden
// visibility, the platform layer shared): it has its own copy of a class that
// the test program defines too, and one class of its own.
#include <kxplat/Archive.h>

#define OBJ_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The same name and form as the test program's CObjTestShared.
class CObjTestShared : public CObject {
    DECLARE_SERIAL(CObjTestShared)
public:
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << value;
        else
            ar >> value;
    }
    int32_t value = 0;
};
IMPLEMENT_SERIAL(CObjTestShared, CObject, 1)

class CObjTestModuleOnly : public CObject {
    DECLARE_DYNCREATE(CObjTestModuleOnly)
};
IMPLEMENT_DYNCREATE(CObjTestModuleOnly, CObject)

}  // namespace

OBJ_MODULE_EXPORT const CRuntimeClass* ObjModSharedClass() { return RUNTIME_CLASS(CObjTestShared); }

// Ends in a tail call (a jmp at -O2): the module must still be named by the
// call site, not by a return address.
OBJ_MODULE_EXPORT const CRuntimeClass* ObjModFromName(const char* name) { return CRuntimeClass::FromName(name); }

// Writes the module's object and reads it back as a plain CObject: 1 when the
// module's own class was created, 0 otherwise, -1 on an exception.
OBJ_MODULE_EXPORT int ObjModRoundTrip() {
    try {
        CMemFile file;
        CObjTestShared object;
        object.value = 42;
        {
            CArchive ar(&file, CArchive::store);
            ar << &object;
            ar.Close();
        }
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        CObject* back = nullptr;
        ar >> back;
        const bool own = back != nullptr && back->GetRuntimeClass() == RUNTIME_CLASS(CObjTestShared) &&
                         static_cast<CObjTestShared*>(back)->value == 42;
        delete back;
        return own ? 1 : 0;
    } catch (...) {
        return -1;
    }
}

// Reads an int32 from three bytes and catches what the archive throws: the
// cause, or -1 when nothing or something else was thrown.
OBJ_MODULE_EXPORT int ObjModTruncatedCause() {
    BYTE data[3] = {1, 2, 3};
    CMemFile file(data, sizeof data, 0);
    try {
        CArchive ar(&file, CArchive::load);
        int32_t value = 0;
        ar >> value;
    } catch (const CArchiveException& e) {
        return e.m_cause;
    } catch (...) {
    }
    return -1;
}
