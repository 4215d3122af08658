/*
 * Checks a file's embedded Authenticode signature with WinVerifyTrust and reports who signed it. A
 * failed check yields the status code; a passed one leads to readSigner(), which takes the
 * signer's name and the root verdict from the provider's state. That state exists only between the
 * verify and the close call, so everything needed is copied out in between.
 */
#include "signature_reader.h"

#include "text_conversion.h"

#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

namespace zp::launcher::win32 {

namespace {

constexpr DWORD signerNameLimit = 256;

bool chainsToMicrosoftRoot(PCCERT_CHAIN_CONTEXT chain)
{
    CERT_CHAIN_POLICY_PARA policy{};
    policy.cbSize = sizeof(policy);
    policy.dwFlags = MICROSOFT_ROOT_CERT_CHAIN_POLICY_CHECK_APPLICATION_ROOT_FLAG;
    CERT_CHAIN_POLICY_STATUS status{};
    status.cbSize = sizeof(status);
    // The return value only tells whether the policy could be evaluated; the verdict itself is in
    // dwError, so both must be checked.
    return CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_MICROSOFT_ROOT, chain, &policy, &status) &&
           status.dwError == 0;
}

SignatureReading readSigner(HANDLE state)
{
    SignatureReading incomplete{SignatureReading::Kind::incomplete, 0, {}, false};
    CRYPT_PROVIDER_DATA *provider = WTHelperProvDataFromStateData(state);
    if (provider == nullptr) {
        return incomplete;
    }
    // Index 0 with FALSE picks the primary signer, not a countersigner such as a timestamp.
    CRYPT_PROVIDER_SGNR *signer = WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0);
    if (signer == nullptr || signer->pChainContext == nullptr || signer->pChainContext->cChain == 0) {
        return incomplete;
    }
    // Element 0 of the chain is the signer's own certificate; the issuers follow it.
    CRYPT_PROVIDER_CERT *certificate = WTHelperGetProvCertFromChain(signer, 0);
    if (certificate == nullptr || certificate->pCert == nullptr) {
        return incomplete;
    }

    // A root that is not Microsoft's does not make the reading fail: it is reported in the flag,
    // and the caller decides.
    const bool microsoftRoot = chainsToMicrosoftRoot(signer->pChainContext);
    wchar_t name[signerNameLimit] = {};
    CertGetNameStringW(certificate->pCert, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name, signerNameLimit);
    return {SignatureReading::Kind::signedFile, 0, toUtf8(name), microsoftRoot};
}

} // namespace

SignatureReading readFileSignature(const std::wstring &path, HANDLE file)
{
    WINTRUST_FILE_INFO fileInfo{};
    fileInfo.cbStruct = sizeof(fileInfo);
    fileInfo.pcwszFilePath = path.c_str();
    fileInfo.hFile = file;

    WINTRUST_DATA trust{};
    trust.cbStruct = sizeof(trust);
    trust.dwUIChoice = WTD_UI_NONE;
    // Revocation of every certificate below the root, from the revocation
    // lists already on the machine: a revoked signer is refused, and a machine
    // without network never waits for a download.
    trust.fdwRevocationChecks = WTD_REVOKE_WHOLECHAIN;
    trust.dwUnionChoice = WTD_CHOICE_FILE;
    trust.pFile = &fileInfo;
    trust.dwStateAction = WTD_STATEACTION_VERIFY;
    trust.dwProvFlags = WTD_CACHE_ONLY_URL_RETRIEVAL | WTD_REVOCATION_CHECK_CHAIN_EXCLUDE_ROOT;

    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    // This value tells the trust provider that no interactive user is present.
    const HWND noWindow = static_cast<HWND>(INVALID_HANDLE_VALUE);
    const LONG status = WinVerifyTrust(noWindow, &action, &trust);

    SignatureReading reading;
    if (status != 0) {
        // The cast keeps the bits of a negative status, so TRUST_E_NOSIGNATURE arrives as
        // 0x800B0100.
        reading = {SignatureReading::Kind::notVerified, static_cast<std::uint32_t>(status), {}, false};
    } else {
        reading = readSigner(trust.hWVTStateData);
    }

    // The verify call allocates state even when verification fails, so the close must run on both
    // paths. Its own result is ignored; the reading already holds the outcome.
    trust.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(noWindow, &action, &trust);
    return reading;
}

} // namespace zp::launcher::win32
