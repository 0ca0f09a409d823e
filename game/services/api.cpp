/*
 * Posts a batch of ready-made JSON texts and reports the outcome through sendAnalyseResult, which
 * the caller reads after the routine ends. SendAnalyseRoutine checks consent, address and product
 * code in turn before handing the request to http_. OnFrame polls that client while the routine
 * waits for the transfer.
 */
#include "game/services/api.h"

#include "engine/core/log.h"
#include "engine/prefab/type_registry.h"
#include "game/base/server_address.h"
#include "game/services/ky_application.h"

ENGINE_COMPONENT(kytheon::util::API) { type.Field("sku", &kytheon::util::API::sku); }

namespace kytheon::util {

void API::OnStart() { StartRoutine(Init()); }

engine::Routine API::Init() {
  isInit = true;
  co_await engine::NextFrame{};
}

void API::RefreshAgreedPrivacyStatus() { isAgreedPrivacy = KyApplication::HasConsent(); }

bool API::IsAgreedPrivacy() {
  RefreshAgreedPrivacyStatus();
  return isAgreedPrivacy;
}

bool API::ValidSku(const std::string& code) {
  if (code.empty() || code.size() > 32) return false;
  // Digits, capitals, spaces and line breaks all fail, so an accepted code fits on one header
  // line.
  for (char c : code)
    if (!((c >= 'a' && c <= 'z') || c == '_')) return false;
  return true;
}

std::string API::JoinArray(const std::vector<std::string>& dataList) {
  std::string body = "[";
  // The texts are joined unparsed, so each must already be valid JSON. An empty list gives "[]".
  for (size_t i = 0; i < dataList.size(); ++i) body += (i ? "," : "") + dataList[i];
  return body + "]";
}

engine::HttpRequest API::CreateReq(const std::string& path, engine::HttpMethod method, const std::string& body) {
  engine::HttpRequest req;
  req.method = method;
  req.url = game::ServerAddress::Url(path);
  req.timeout = kTimeout;
  SetReqHandle(req, body);
  return req;
}

void API::SetReqHandle(engine::HttpRequest& req, const std::string& body) {
  req.headers.emplace_back("Content-Type", kContentType);
  req.body = body;
}

bool API::SetAuthHeader(engine::HttpRequest& req) {
  if (!ValidSku(sku)) {
    engine::Log::Error("API: the product code \"" + sku + "\" is not valid; nothing is sent");
    return false;
  }
  req.headers.emplace_back("sku", sku);
  return true;
}

bool API::HandleErr(const engine::HttpTransfer& transfer) {
  // Integer division accepts the whole 2xx range: 204 / 100 is 2, while 304 / 100 is 3 and counts
  // as failed.
  if (transfer.succeeded() && transfer.status() / 100 == 2) return false;
  engine::Log::Warning("API: " + transfer.url() + " failed (" +
                       (transfer.error().empty() ? "status " + std::to_string(transfer.status()) : transfer.error()) +
                       ")");
  return true;
}

engine::Routine API::SendAnalyseRoutine(std::vector<std::string> dataList) {
  // Cleared first, so each early exit below reads as a failure and not as the previous send's
  // success.
  sendAnalyseResult = false;
  if (!IsAgreedPrivacy()) co_return;
  engine::HttpRequest req = CreateReq(kTrackPath, engine::HttpMethod::Post, JoinArray(dataList));
  if (req.url.empty() || !SetAuthHeader(req)) co_return;
  std::shared_ptr<engine::HttpTransfer> t = http_.Send(std::move(req));
  co_await engine::WaitOperation(t);
  sendAnalyseResult = !HandleErr(*t);
}

void API::OnFrame(float) { http_.Poll(); }

}  // namespace kytheon::util
