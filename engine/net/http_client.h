#pragma once
// HTTP for the game: GET and POST over libcurl's multi interface, advanced by
// one non-blocking Poll() per frame on the main thread. Nothing here blocks a
// frame, and every callback runs on the main thread inside Poll() (or at once,
// when a transfer is already over).
//
//   auto t = http.Get("https://cdn.example.org/list.json");
//   co_await WaitOperation(t);
//   if (t->succeeded()) Use(t->body());
//
// TLS peer and host-name verification are always on; a private trust anchor
// can be given per request (caFile) but verification cannot be switched off.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/runtime.h"

namespace engine {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

enum class HttpMethod { Get, Post };

// How a transfer ended.
enum class HttpOutcome {
  Pending,          // still running
  Success,          // complete body, status below 400
  ConnectionError,  // no answer: refused, unresolved, TLS failure, timeout, bad request
  ProtocolError,    // the server answered with status >= 400
  DataError,        // the answer was cut off, too large, refused by the check, or unwritable
  Aborted,          // stopped by Abort() or by the client going away
};
const char* HttpOutcomeName(HttpOutcome outcome);

// What to send and how long to wait. Times are in seconds; 0 means "no limit".
struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;  // http:// or https:// only
  HttpHeaders headers;
  std::string body;  // sent with Post

  double connectTimeout = 15;  // until the connection (and TLS) is up
  double timeout = 0;          // whole transfer
  // A transfer slower than 1 byte/s for this many whole seconds is a stall
  // and ends as a timeout.
  int stallSeconds = 30;
  // Bodies larger than this end as DataError before they fill memory or disk.
  uint64_t maxBodyBytes = 0;

  // When set, the body is streamed to this file instead of memory: it is
  // written to a temporary file beside it and renamed over it only when the
  // transfer succeeded (and `acceptBody` agreed); otherwise the file is left
  // as it was.
  std::string destinationFile;
  // Sees every received chunk of the body, in order (main thread); returning
  // false stops the transfer as DataError.
  std::function<bool(std::string_view chunk)> onBodyChunk;
  // Asked once a transfer would succeed; a non-empty answer names what is
  // wrong with the body and turns the outcome into DataError.
  std::function<std::string()> acceptBody;

  // PEM bundle to trust instead of the system's (private servers, tests).
  std::string caFile;
  bool followRedirects = true;  // at most 5; an https request never follows to http
};

class HttpClient;

// One request in flight or finished. Owned jointly by the caller and the
// client; dropping the caller's pointer does not stop the transfer.
class HttpTransfer : public AsyncOperation {
 public:
  ~HttpTransfer() override;

  bool IsDone() const override { return outcome_ != HttpOutcome::Pending; }
  // Received / expected bytes of the body; 0 while the size is unknown, 1 after success.
  float Progress() const override;

  HttpOutcome outcome() const { return outcome_; }
  bool succeeded() const { return outcome_ == HttpOutcome::Success; }
  // True when the transfer ended because a time limit or the stall limit was reached.
  bool timedOut() const { return timedOut_; }
  // The final HTTP status (after redirects); 0 when no answer arrived.
  long status() const { return status_; }
  // A readable reason for any outcome but Success; empty on success.
  const std::string& error() const { return error_; }
  // The body (empty when it was streamed to a file).
  const std::string& body() const { return body_; }
  // Response headers of the final answer, in the order received.
  const HttpHeaders& responseHeaders() const { return responseHeaders_; }
  // First response header of that name (case-insensitive), or empty.
  std::string responseHeader(std::string_view name) const;
  uint64_t bytesReceived() const { return received_; }
  // The body's size announced by the server, or -1 while unknown.
  int64_t bytesExpected() const { return expected_; }
  const std::string& url() const { return request_.url; }

  // Stops the transfer; the outcome becomes Aborted and a streamed file stays
  // as it was. No effect once done.
  void Abort();
  // Called once, on the main thread, when the transfer ends; at once if it has.
  void OnDone(std::function<void(HttpTransfer&)> callback);

 private:
  friend class HttpClient;
  struct Native;
  explicit HttpTransfer(HttpRequest request);
  HttpRequest request_;
  HttpClient* client_ = nullptr;
  std::unique_ptr<Native> native_;
  HttpOutcome outcome_ = HttpOutcome::Pending;
  bool timedOut_ = false;
  long status_ = 0;
  std::string error_;
  std::string body_;
  HttpHeaders responseHeaders_;
  uint64_t received_ = 0;
  int64_t expected_ = -1;
  std::vector<std::function<void(HttpTransfer&)>> onDone_;
};

// Runs transfers. Join it to the frame with `runtime.AddSystem(&client)` (it
// polls before components' frames, so a routine awaiting a transfer resumes
// in the frame it ends), or call Poll() yourself once per frame.
class HttpClient : public FrameSystem {
 public:
  HttpClient();
  ~HttpClient() override;  // aborts what still runs, without callbacks
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  std::shared_ptr<HttpTransfer> Send(HttpRequest request);
  std::shared_ptr<HttpTransfer> Get(std::string url, HttpHeaders headers = {});
  std::shared_ptr<HttpTransfer> Post(std::string url, std::string body, HttpHeaders headers = {});

  // Moves every transfer forward without blocking and finishes those that ended.
  void Poll();
  void BeforeFrame(float) override { Poll(); }
  // Blocks up to `milliseconds` until some transfer has network activity.
  // For tools and tests that drive the client in a loop; never from a frame.
  void Wait(int milliseconds);
  size_t activeCount() const { return active_.size(); }

 private:
  friend class HttpTransfer;
  void Finish(HttpTransfer& t, int curlCode);
  void Remove(HttpTransfer& t);
  static void Complete(HttpTransfer& t, HttpOutcome outcome, std::string error);
  void* multi_ = nullptr;
  std::unordered_map<void*, std::shared_ptr<HttpTransfer>> active_;  // by easy handle
};

}  // namespace engine
