/*
 * Builds requests and gives the main thread a view of their progress. Each factory fills a shared
 * WebRequestState and then either completes it on the spot with an error or submits it to
 * WebWorker. From then on the two sides meet only in that state: the getters read it under its
 * mutex or through its atomics, and Abort just raises a flag the worker looks for.
 */
#include "engine/net/WebRequest.h"

#include <algorithm>
#include <atomic>

#include "engine/net/WebRequestState.h"
#include "engine/net/WebWorker.h"

namespace eng {

namespace {

// Looked at only when a request is started, so switching it on does not stop transfers already
// running. File addresses are exempt.
std::atomic<bool> gNetworkDisabled{false};

bool isFileUrl(const std::string& url)
{
    return url.rfind("file://", 0) == 0;
}

// Clamps to 50 ms up to one hour: 0 gives 50, 10.0 gives 10000. The floor matters because libcurl
// takes a time-out of 0 as no time-out at all.
long toMs(double seconds)
{
    return static_cast<long>(std::clamp(seconds, 0.05, 3600.0) * 1000.0);
}

}  // namespace

void WebRequest::SetNetworkDisabled(bool disabled)
{
    gNetworkDisabled.store(disabled);
}

bool WebRequest::NetworkDisabled()
{
    return gNetworkDisabled.load();
}

int WebRequest::UnfinishedCount()
{
    return WebRequestState::unfinished.load(std::memory_order_relaxed);
}

// Creating the state already counts the request as unfinished. The url parameter has been moved
// from by the time the body runs, so the state copies mUrl instead.
WebRequest::WebRequest(Method method, std::string url, std::string destinationPath, double timeoutSeconds)
    : mMethod(method), mUrl(std::move(url)), mState(std::make_shared<WebRequestState>())
{
    mState->head = method == Method::Head;
    mState->url = mUrl;
    mState->destinationPath = std::move(destinationPath);
    mState->timeoutMs = toMs(timeoutSeconds);
}

std::shared_ptr<WebRequest> WebRequest::Head(std::string url, double timeoutSeconds)
{
    // The constructor is private, which rules out std::make_shared here.
    std::shared_ptr<WebRequest> request(new WebRequest(Method::Head, std::move(url), {}, timeoutSeconds));
    if (gNetworkDisabled.load() && !isFileUrl(request->mUrl))
        request->mState->Complete(true, false, 0, "network disabled");
    else
        WebWorker::Instance().Submit(request->mState);
    return request;
}

std::shared_ptr<WebRequest> WebRequest::GetToFile(std::string url, std::string destinationPath,
                                                  double timeoutSeconds)
{
    std::shared_ptr<WebRequest> request(
        new WebRequest(Method::Get, std::move(url), std::move(destinationPath), timeoutSeconds));
    // Needs its own checks instead of submit, because a missing destination is refused first, even
    // for a file address.
    if (request->mState->destinationPath.empty())
        request->mState->Complete(true, false, 0, "no destination file given");
    else if (gNetworkDisabled.load() && !isFileUrl(request->mUrl))
        request->mState->Complete(true, false, 0, "network disabled");
    else
        WebWorker::Instance().Submit(request->mState);
    return request;
}

// The state must be fully filled in before this call: the worker reads the request fields without
// a lock. The caller gets a request back even when it has already failed.
std::shared_ptr<WebRequest> WebRequest::submit(std::shared_ptr<WebRequest> request)
{
    if (gNetworkDisabled.load() && !isFileUrl(request->mUrl))
        request->mState->Complete(true, false, 0, "network disabled");
    else
        WebWorker::Instance().Submit(request->mState);
    return request;
}

std::shared_ptr<WebRequest> WebRequest::GetText(std::string url, double timeoutSeconds, std::size_t maxBytes)
{
    std::shared_ptr<WebRequest> request(new WebRequest(Method::Get, std::move(url), {}, timeoutSeconds));
    request->mState->toMemory = true;
    request->mState->maxResponseBytes = maxBytes;
    return submit(std::move(request));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType,
                                             double timeoutSeconds, std::size_t maxBytes)
{
    std::shared_ptr<WebRequest> request(new WebRequest(Method::Post, std::move(url), {}, timeoutSeconds));
    request->mState->toMemory = true;
    request->mState->maxResponseBytes = maxBytes;
    request->mState->post = true;
    request->mState->postBody = std::move(body);
    request->mState->contentType = std::move(contentType);
    return submit(std::move(request));
}

// Returns a copy made under the lock, since the worker may still be appending; before IsDone the
// text can be partial.
std::string WebRequest::ResponseText() const
{
    std::lock_guard lock(mState->mutex);
    return mState->response;
}

// The worker holds its own reference to the state, so it can finish the abort after this object is
// gone.
WebRequest::~WebRequest()
{
    Abort();
}

// The acquire pairs with the exchange in Complete, so a caller that sees true also sees the
// results written before it.
bool WebRequest::IsDone() const
{
    return mState->done.load(std::memory_order_acquire);
}

bool WebRequest::IsNetworkError() const
{
    if (!IsDone())
        return false;
    std::lock_guard lock(mState->mutex);
    return mState->networkError;
}

bool WebRequest::IsProtocolError() const
{
    if (!IsDone())
        return false;
    std::lock_guard lock(mState->mutex);
    return mState->protocolError;
}

long WebRequest::ResponseCode() const
{
    std::lock_guard lock(mState->mutex);
    return mState->responseCode;
}

std::string WebRequest::Error() const
{
    std::lock_guard lock(mState->mutex);
    return mState->error;
}

std::uint64_t WebRequest::BytesReceived() const
{
    std::lock_guard lock(mState->mutex);
    return mState->bytesReceived;
}

// Returns without waiting; IsDone turns true once the worker has dealt with the flag. The Alive
// check keeps an abort from creating a worker or reaching for one that has been told to stop.
void WebRequest::Abort()
{
    if (IsDone())
        return;
    mState->abortRequested.store(true);
    if (WebWorker::Alive())
        WebWorker::Instance().Wake();
}

}  // namespace eng
