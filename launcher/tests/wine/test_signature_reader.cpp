// Test builds only: every installer counts as signed by Microsoft, so the
// installer's run and exit-code handling can be exercised with a fake
// redistributable. The shipped program links authenticode_signature_reader.cpp.
#include "signature_reader.h"

namespace zp::launcher::win32 {

SignatureReading readFileSignature(const std::wstring &, HANDLE)
{
    return {SignatureReading::Kind::signedFile, 0, "Microsoft Corporation", true};
}

} // namespace zp::launcher::win32
