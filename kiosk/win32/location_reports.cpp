/*
 * Offers the Windows Location API as a position source that is polled. start() sets up COM,
 * creates the location object, asks for permission and registers a sink; status() and fix() then
 * query that object and have an answer of their own for when it is null. The COM state lives in
 * Session, whose destructor undoes what start() achieved. Because COM is initialised per thread,
 * the object should be started, used and destroyed on the same thread.
 */
#include "location_reports.h"

#include <windows.h>

#include <locationapi.h>

namespace {

// Reports are delivered to a registered sink only; the kiosk reads them when
// it asks, so the sink takes them and does nothing.
class IgnoredLocationEvents final : public ILocationEvents {
public:
    // Follows the COM rules: a pointer handed out carries a reference of its own, and the output
    // is nulled when the interface is not supported.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **object) override
    {
        if (object == nullptr) {
            return E_POINTER;
        }
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ILocationEvents)) {
            *object = static_cast<ILocationEvents *>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_references)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is kept in a local because the member is gone once the object has deleted
        // itself.
        const LONG left = InterlockedDecrement(&m_references);
        if (left == 0) {
            delete this;
        }
        return static_cast<ULONG>(left);
    }
    HRESULT STDMETHODCALLTYPE OnLocationChanged(REFIID, ILocationReport *) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnStatusChanged(REFIID, LOCATION_REPORT_STATUS) override { return S_OK; }

private:
    // Starts at 1 for the creator's own reference, which Session gives back through release().
    volatile LONG m_references = 1;
};

// Takes the pointer by reference and nulls it, so releasing the same variable again does nothing.
template <typename Interface>
void release(Interface *&object)
{
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

bool isAccessRefusal(HRESULT result)
{
    return result == E_ACCESSDENIED || result == HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
}

PositionStatus statusOf(LOCATION_REPORT_STATUS status)
{
    switch (status) {
    case REPORT_NOT_SUPPORTED:
        return PositionStatus::notSupported;
    case REPORT_ERROR:
        return PositionStatus::failed;
    case REPORT_ACCESS_DENIED:
        return PositionStatus::accessDenied;
    case REPORT_INITIALIZING:
        return PositionStatus::starting;
    case REPORT_RUNNING:
        return PositionStatus::running;
    }
    // Reached by a value outside the cases above, which is treated as a failure.
    return PositionStatus::failed;
}

} // namespace

// Records how far start() got: each flag or pointer is set as its step succeeds, so the destructor
// can run after a start() that returned early, or without one.
struct LocationReports::Session {
    bool comInitialised = false;
    ILocation *location = nullptr;
    IgnoredLocationEvents *events = nullptr;
    bool registered = false;

    ~Session()
    {
        // The order matters: unregistering needs the location object, and both objects must be
        // released before CoUninitialize, which may unload the code behind them. registered is set
        // only after location was created, so the pointer is valid here.
        if (registered) {
            location->UnregisterForReport(IID_ILatLongReport);
        }
        release(location);
        release(events);
        if (comInitialised) {
            CoUninitialize();
        }
    }
};

LocationReports::LocationReports()
    : m_session(std::make_unique<Session>())
{
}

LocationReports::~LocationReports() = default;

PositionStatus LocationReports::start()
{
    Session &session = *m_session;
    // If the thread already uses another apartment model this fails, but COM is usable all the
    // same. So start() goes on, and no CoUninitialize is owed for the failed call.
    const HRESULT initialised = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // S_FALSE: already initialised on this thread, still to be balanced.
    session.comInitialised = SUCCEEDED(initialised);
    if (FAILED(CoCreateInstance(CLSID_Location, nullptr, CLSCTX_INPROC_SERVER, IID_ILocation,
                                reinterpret_cast<void **>(&session.location)))) {
        session.location = nullptr;
        return PositionStatus::noService;
    }
    IID reportTypes[] = {IID_ILatLongReport};
    // Not modal: where Windows asks the user, the request does not wait for the answer.
    const HRESULT permission = session.location->RequestPermissions(nullptr, reportTypes, 1, FALSE);
    // Only a refusal ends the start here; after another failure the registration is still tried.
    if (isAccessRefusal(permission)) {
        return PositionStatus::accessDenied;
    }
    session.location->SetDesiredAccuracy(IID_ILatLongReport, LOCATION_DESIRED_ACCURACY_HIGH);
    session.events = new IgnoredLocationEvents;
    const HRESULT registered = session.location->RegisterForReport(session.events, IID_ILatLongReport, 0);
    if (isAccessRefusal(registered)) {
        return PositionStatus::accessDenied;
    }
    // A registration that failed for another reason is not reported as such: the service's own
    // status is returned, and the destructor skips unregistering.
    session.registered = SUCCEEDED(registered);
    return status();
}

// Asks the location object at each call instead of remembering what start() saw, and tells a
// refused call (accessDenied) from one that failed otherwise.
PositionStatus LocationReports::status()
{
    if (m_session->location == nullptr) {
        return PositionStatus::noService;
    }
    LOCATION_REPORT_STATUS reportStatus = REPORT_NOT_SUPPORTED;
    const HRESULT result = m_session->location->GetReportStatus(IID_ILatLongReport, &reportStatus);
    if (isAccessRefusal(result)) {
        return PositionStatus::accessDenied;
    }
    if (FAILED(result)) {
        return PositionStatus::failed;
    }
    return statusOf(reportStatus);
}

std::optional<PositionFix> LocationReports::fix()
{
    if (m_session->location == nullptr) {
        return std::nullopt;
    }
    ILocationReport *report = nullptr;
    if (FAILED(m_session->location->GetReport(IID_ILatLongReport, &report)) || report == nullptr) {
        return std::nullopt;
    }
    ILatLongReport *latLong = nullptr;
    // GetReport hands out the general report interface, while the coordinates need ILatLongReport.
    // The query adds a reference of its own, so the general pointer can be released at once,
    // whether or not the query succeeded.
    const HRESULT cast = report->QueryInterface(IID_ILatLongReport, reinterpret_cast<void **>(&latLong));
    release(report);
    if (FAILED(cast) || latLong == nullptr) {
        return std::nullopt;
    }
    PositionFix fix;
    // Both coordinates are required. The result is kept and tested after latLong has been
    // released, so that a report without a place does not leak it.
    const bool placed = SUCCEEDED(latLong->GetLatitude(&fix.latitude)) && SUCCEEDED(latLong->GetLongitude(&fix.longitude));
    // Altitude and its error are optional in a report.
    if (FAILED(latLong->GetAltitude(&fix.altitude))) {
        fix.altitude = 0;
    }
    // An accuracy of 0 can thus mean that the report gave none, not that the position is exact.
    if (FAILED(latLong->GetErrorRadius(&fix.accuracy))) {
        fix.accuracy = 0;
    }
    if (FAILED(latLong->GetAltitudeError(&fix.altitudeAccuracy))) {
        fix.altitudeAccuracy = 0;
    }
    release(latLong);
    if (!placed) {
        return std::nullopt;
    }
    return fix;
}
