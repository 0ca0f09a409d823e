/*
 * Runs HTTP transfers on one libcurl multi handle that Poll drives. Send checks the request, sets
 * up an easy handle and puts the transfer in active_, which keeps it alive; libcurl then feeds
 * OnHeader, OnWrite and OnProgress while Poll performs. When a handle reports its end, Finish
 * picks the outcome, detaches the handle and settles the streamed file, and Poll runs the
 * callbacks afterwards. Abort and early failures in Send go through Complete instead. On each of
 * these paths the easy handle is released before the file is closed.
 */
#include "engine/net/http_client.h"

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "engine/core/files.h"
#include "engine/core/log.h"

namespace engine {

const char* HttpOutcomeName(HttpOutcome outcome) {
  switch (outcome) {
    case HttpOutcome::Pending:
      return "Pending";
    case HttpOutcome::Success:
      return "Success";
    case HttpOutcome::ConnectionError:
      return "ConnectionError";
    case HttpOutcome::ProtocolError:
      return "ProtocolError";
    case HttpOutcome::DataError:
      return "DataError";
    case HttpOutcome::Aborted:
      return "Aborted";
  }
  return "?";
}

namespace {

// Keeps temporary names distinct within the process; the process id in the name does so between
// processes.
std::atomic<uint64_t> g_tempCounter{0};

// The casts matter: std::tolower is undefined for negative values, which bytes above 127 become
// where char is signed.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

bool EqualNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && StartsWithNoCase(a, b); }

// Header text must not smuggle a second header or request line.
bool CleanHeaderText(std::string_view s) {
  // The explicit length 3 keeps the NUL in the set; a plain literal would end there and leave CR
  // and LF only.
  return s.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// Line ends are stripped at the tail only, where libcurl leaves them: " text/html\r\n" becomes
// "text/html".
std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
  return std::string(s.substr(b, e - b));
}

}  // namespace

// The libcurl side of a transfer. Its callbacks run inside curl_multi_perform,
// that is inside HttpClient::Poll on the main thread.
struct HttpTransfer::Native {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  FILE* file = nullptr;
  std::string tempPath;
  char errorText[CURL_ERROR_SIZE] = {};
  // OnWrite can only tell libcurl to stop, not why, so these flags carry the reason to Finish.
  bool tooLarge = false;
  bool writeFailed = false;
  int writeErrno = 0;
  bool refused = false;  // onBodyChunk said stop

  // Closes the streamed file, then renames it over the destination or deletes it. `file` is null
  // afterwards, so a second call, such as the destructor's after Finish, does nothing.
  void CloseFile(bool keep, const std::string& destination, std::string* error) {
    if (!file) return;
    // Data is forced to disk before the rename gives it the final name, so a crash in between
    // leaves the old file rather than a half-written one.
    bool ok = std::fflush(file) == 0 && ::fsync(fileno(file)) == 0;
    int err = errno;
    ok = std::fclose(file) == 0 && ok;
    file = nullptr;
    if (keep && !ok && error) *error = "couldn't write " + destination + ": " + std::strerror(err);
    if (keep && ok) {
      if (std::rename(tempPath.c_str(), destination.c_str()) == 0) {
        SyncFolderOf(destination);
        return;
      }
      if (error) *error = "couldn't replace " + destination + ": " + std::strerror(errno);
    }
    // Reached when the body is not wanted, couldn't be written or couldn't be renamed; the
    // destination is untouched in these cases.
    std::remove(tempPath.c_str());
  }

  // The order is libcurl's rule: detach from the multi, clean up the easy handle, then free the
  // header list it pointed to. Repeated calls are harmless because both pointers are nulled.
  void Release(CURLM* multi) {
    if (easy) {
      if (multi) curl_multi_remove_handle(multi, easy);
      curl_easy_cleanup(easy);
      easy = nullptr;
    }
    if (headers) curl_slist_free_all(headers);
    headers = nullptr;
  }

  static size_t OnWrite(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<HttpTransfer*>(user);
    Native& n = *t.native_;
    size_t len = size * count;
    long status = 0;
    curl_easy_getinfo(n.easy, CURLINFO_RESPONSE_CODE, &status);
    // Checked before the chunk is counted or stored: with a limit of 100 and 90 received, a chunk
    // of 20 stops the transfer and received_ stays 90. A limit of 0 means none. Returning less
    // than `len` makes libcurl end with CURLE_WRITE_ERROR.
    if (t.request_.maxBodyBytes && t.received_ + len > t.request_.maxBodyBytes) {
      n.tooLarge = true;
      return 0;
    }
    t.received_ += len;
    if (status >= 400) {
      // An error page is kept in memory for the caller to read; never written to the file.
      if (!n.file) t.body_.append(data, len);
      return len;
    }
    if (n.file) {
      if (std::fwrite(data, 1, len, n.file) != len) {
        n.writeFailed = true;
        n.writeErrno = errno;
        return 0;
      }
    } else {
      t.body_.append(data, len);
    }
    // The receiver sees the chunk after it was stored, so a refused chunk is already in body_ or
    // in the temporary file, which Finish then deletes.
    if (t.request_.onBodyChunk && !t.request_.onBodyChunk(std::string_view(data, len))) {
      n.refused = true;
      return 0;
    }
    return len;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<HttpTransfer*>(user);
    size_t len = size * count;
    std::string_view line(data, len);
    if (StartsWithNoCase(line, "HTTP/")) {
      // A new answer (after a redirect or an interim 1xx) replaces the headers seen so far.
      t.responseHeaders_.clear();
      return len;
    }
    size_t colon = line.find(':');
    if (colon != std::string_view::npos && colon > 0)
      t.responseHeaders_.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    return len;
  }

  static int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& t = *static_cast<HttpTransfer*>(user);
    curl_off_t length = -1;
    // libcurl gives -1 while the size is unknown, which matches the initial value of expected_.
    if (curl_easy_getinfo(t.native_->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
      t.expected_ = length;
    return 0;
  }
};

HttpTransfer::HttpTransfer(HttpRequest request) : request_(std::move(request)), native_(std::make_unique<Native>()) {}

HttpTransfer::~HttpTransfer() {
  if (native_) {
    // A transfer in active_ is kept alive by that map, so the handle is no longer attached to a
    // multi here and null is enough.
    native_->Release(nullptr);
    native_->CloseFile(false, request_.destinationFile, nullptr);
  }
}

float HttpTransfer::Progress() const {
  if (outcome_ == HttpOutcome::Success) return 1.f;
  // Covers an unknown size (-1) and an announced size of 0, which must not be divided by.
  if (expected_ <= 0) return 0.f;
  return std::min(1.f, float(double(received_) / double(expected_)));
}

std::string HttpTransfer::responseHeader(std::string_view name) const {
  for (const auto& [k, v] : responseHeaders_)
    if (EqualNoCase(k, name)) return v;
  return {};
}

void HttpTransfer::OnDone(std::function<void(HttpTransfer&)> callback) {
  if (!callback) return;
  if (IsDone()) {
    callback(*this);
    return;
  }
  onDone_.push_back(std::move(callback));
}

void HttpTransfer::Abort() {
  if (IsDone()) return;
  // Remove gives up the client's share, so the caller's own pointer has to keep this object alive
  // through the steps below.
  if (client_) client_->Remove(*this);
  native_->Release(nullptr);
  native_->CloseFile(false, request_.destinationFile, nullptr);
  HttpClient::Complete(*this, HttpOutcome::Aborted, "aborted");
}

// --- HttpClient ------------------------------------------------------------

HttpClient::HttpClient() {
  static std::once_flag once;
  // libcurl's global setup has to precede its other calls and is shared by all clients, hence once
  // per process.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
  // Callers may hold transfers longer than the client lives, so each one is detached, marked
  // Aborted and loses its client_ pointer. The easy handles must leave the multi before it is
  // cleaned up.
  for (auto& [easy, t] : active_) {
    t->native_->Release(static_cast<CURLM*>(multi_));
    t->native_->CloseFile(false, t->request_.destinationFile, nullptr);
    t->client_ = nullptr;
    t->onDone_.clear();
    t->outcome_ = HttpOutcome::Aborted;
    t->error_ = "aborted";
  }
  active_.clear();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

std::shared_ptr<HttpTransfer> HttpClient::Get(std::string url, HttpHeaders headers) {
  HttpRequest r;
  r.url = std::move(url);
  r.headers = std::move(headers);
  return Send(std::move(r));
}

std::shared_ptr<HttpTransfer> HttpClient::Post(std::string url, std::string body, HttpHeaders headers) {
  HttpRequest r;
  r.method = HttpMethod::Post;
  r.url = std::move(url);
  r.body = std::move(body);
  r.headers = std::move(headers);
  return Send(std::move(r));
}

void HttpClient::Complete(HttpTransfer& t, HttpOutcome outcome, std::string error) {
  t.outcome_ = outcome;
  t.error_ = std::move(error);
  t.client_ = nullptr;
  // The outcome is already set, so callbacks see a finished transfer. Moving the list out means
  // none can run twice.
  auto callbacks = std::move(t.onDone_);
  t.onDone_.clear();
  for (auto& cb : callbacks) cb(t);
}

std::shared_ptr<HttpTransfer> HttpClient::Send(HttpRequest request) {
  std::shared_ptr<HttpTransfer> t(new HttpTransfer(std::move(request)));
  HttpRequest& r = t->request_;
  HttpTransfer::Native& n = *t->native_;
  // Ends the transfer before it starts. Nobody has registered a callback yet, so Complete just
  // records the result, and a later OnDone on the returned transfer fires at once.
  auto fail = [&](HttpOutcome outcome, std::string why) {
    n.Release(nullptr);
    n.CloseFile(false, r.destinationFile, nullptr);
    Log::Warning("HTTP " + r.url + ": " + why);
    Complete(*t, outcome, std::move(why));
    return t;
  };

  bool https = StartsWithNoCase(r.url, "https://");
  if (!https && !StartsWithNoCase(r.url, "http://")) return fail(HttpOutcome::ConnectionError, "unsupported address");
  // A colon inside a name would move the split between name and value, so it is refused along with
  // empty names and line breaks.
  for (const auto& [k, v] : r.headers)
    if (k.empty() || !CleanHeaderText(k) || !CleanHeaderText(v) || k.find(':') != std::string::npos)
      return fail(HttpOutcome::ConnectionError, "invalid header");

  n.easy = curl_easy_init();
  if (!n.easy) return fail(HttpOutcome::ConnectionError, "couldn't start a transfer");
  CURL* e = n.easy;
  curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // A request that began on https may be redirected to https only; one on http may move to either.
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, r.followRedirects ? 1L : 0L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  // Keeps libcurl from using signals for its timeouts, which don't mix with other threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!r.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, r.caFile.c_str());
  if (r.connectTimeout > 0) curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(r.connectTimeout * 1000));
  // Seconds become milliseconds, so 2.5 gives 2500; at 0 the option stays unset and libcurl
  // applies no overall limit.
  if (r.timeout > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(r.timeout * 1000));
  if (r.stallSeconds > 0) {
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, long(r.stallSeconds));
  }
  // Lets libcurl refuse early when the server announces too large a size; OnWrite catches bodies
  // whose size was not announced.
  if (r.maxBodyBytes) curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(r.maxBodyBytes));
  // libcurl keeps this pointer, as it does the transfer pointers below, so the handle must be
  // released before the transfer is freed.
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, n.errorText);
  curl_easy_setopt(e, CURLOPT_USERAGENT, "dentist/1");
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &HttpTransfer::Native::OnWrite);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &HttpTransfer::Native::OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &HttpTransfer::Native::OnProgress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
  // OnProgress is not called unless this is switched off.
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);

  for (const auto& [k, v] : r.headers) {
    // A bare "Name:" would instead tell libcurl to leave that header out, which is how "Expect:"
    // works below.
    std::string line = v.empty() ? k + ";" : k + ": " + v;  // "Name;" sends an empty value
    n.headers = curl_slist_append(n.headers, line.c_str());
  }
  // Bodies go out at once instead of waiting for a "100 Continue" first.
  n.headers = curl_slist_append(n.headers, "Expect:");
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, n.headers);
  if (r.method == HttpMethod::Post) {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.body.size()));
    // libcurl doesn't copy the body; it reads from r.body, which must stay unchanged until the
    // transfer ends. The explicit size lets it contain zero bytes.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
  }

  if (!r.destinationFile.empty()) {
    std::filesystem::path dest(r.destinationFile);
    if (dest.has_parent_path()) MakeDirectories(dest.parent_path().string());
    // Being beside the destination keeps the rename within one folder. The third file of process
    // 812 for "a.json" is "a.json.part812-3".
    n.tempPath = r.destinationFile + ".part" + std::to_string(::getpid()) + "-" + std::to_string(++g_tempCounter);
    n.file = std::fopen(n.tempPath.c_str(), "wb");
    if (!n.file) return fail(HttpOutcome::DataError, "couldn't create " + n.tempPath + ": " + std::strerror(errno));
  }

  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK)
    return fail(HttpOutcome::ConnectionError, "couldn't start a transfer");
  t->client_ = this;
  // From here the client holds a share, so the caller may drop the returned pointer.
  active_[e] = t;
  return t;
}

void HttpClient::Remove(HttpTransfer& t) {
  // The handle is the map key, so it is read before Release nulls it.
  void* easy = t.native_->easy;
  auto it = active_.find(easy);
  if (it == active_.end()) return;
  std::shared_ptr<HttpTransfer> keep = it->second;  // the caller may hold the last other reference
  active_.erase(it);
  t.native_->Release(static_cast<CURLM*>(multi_));
  t.client_ = nullptr;
}

void HttpClient::Finish(HttpTransfer& t, int curlCode) {
  HttpTransfer::Native& n = *t.native_;
  long status = 0;
  // Status and error text are taken now because Remove below frees the handle.
  curl_easy_getinfo(n.easy, CURLINFO_RESPONSE_CODE, &status);
  t.status_ = status;
  auto code = CURLcode(curlCode);
  std::string detail = n.errorText[0] ? std::string(n.errorText) : std::string(curl_easy_strerror(code));

  HttpOutcome outcome = HttpOutcome::Success;
  std::string error;
  switch (code) {
    case CURLE_OK:
      if (status >= 400) {
        outcome = HttpOutcome::ProtocolError;
        error = "HTTP status " + std::to_string(status);
      }
      break;
    case CURLE_WRITE_ERROR:
    case CURLE_FILESIZE_EXCEEDED:
      outcome = HttpOutcome::DataError;
      // A stop requested by OnWrite arrives as CURLE_WRITE_ERROR whatever its reason; the flags
      // tell the cases apart.
      if (n.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        error = "body larger than " + std::to_string(t.request_.maxBodyBytes) + " bytes";
      else if (n.refused)
        error = "body refused by the receiver";
      else if (n.writeFailed)
        error = "couldn't write " + t.request_.destinationFile + ": " + std::strerror(n.writeErrno);
      else
        error = detail;
      break;
    case CURLE_PARTIAL_FILE:
    case CURLE_BAD_CONTENT_ENCODING:
      outcome = HttpOutcome::DataError;
      error = detail;
      break;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
      // Once an answer has begun, losing the connection cuts its body off.
      outcome = status != 0 ? HttpOutcome::DataError : HttpOutcome::ConnectionError;
      error = detail;
      break;
    case CURLE_OPERATION_TIMEDOUT:
      outcome = HttpOutcome::ConnectionError;
      // The connect, whole-transfer and stall limits all end with this one code.
      t.timedOut_ = true;
      error = detail;
      break;
    default:
      outcome = HttpOutcome::ConnectionError;
      error = detail;
      break;
  }
  // Erases the map's share; Poll holds its own, so `t` stays valid below.
  Remove(t);

  bool keep = outcome == HttpOutcome::Success;
  if (keep && t.request_.acceptBody) {
    // The streamed file is flushed before the check so that it may read it.
    if (n.file) std::fflush(n.file);
    // Asked before the rename, so a refusal leaves the old destination file in place. The outcome
    // is still Pending here, so IsDone() is false inside the check.
    std::string refusal = t.request_.acceptBody();
    if (!refusal.empty()) {
      outcome = HttpOutcome::DataError;
      error = std::move(refusal);
      keep = false;
    }
  }
  std::string fileError;
  n.CloseFile(keep, t.request_.destinationFile, &fileError);
  // A complete answer still fails if its file couldn't be flushed or renamed.
  if (keep && !fileError.empty()) {
    outcome = HttpOutcome::DataError;
    error = std::move(fileError);
  }
  if (outcome != HttpOutcome::Success) Log::Warning("HTTP " + t.request_.url + ": " + error);
  // Set last, so IsDone() turns true only once the file is settled.
  t.outcome_ = outcome;
  t.error_ = std::move(error);
}

void HttpClient::Poll() {
  if (active_.empty()) return;
  auto* multi = static_cast<CURLM*>(multi_);
  int running = 0;
  curl_multi_perform(multi, &running);
  std::vector<std::shared_ptr<HttpTransfer>> finished;
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    auto it = active_.find(msg->easy_handle);
    if (it == active_.end()) continue;
    // This copy outlives the map entry that Finish erases, and keeps the transfer alive for its
    // callbacks.
    std::shared_ptr<HttpTransfer> t = it->second;
    int result = msg->data.result;  // read before the handle goes away
    Finish(*t, result);
    finished.push_back(std::move(t));
  }
  // Callbacks run after the bookkeeping so that they may start or abort transfers freely.
  for (auto& t : finished) {
    auto callbacks = std::move(t->onDone_);
    t->onDone_.clear();
    for (auto& cb : callbacks) cb(*t);
  }
}

void HttpClient::Wait(int milliseconds) {
  // Waits only; Poll has to follow to move data and finish transfers.
  curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, milliseconds, nullptr);
}

}  // namespace engine
