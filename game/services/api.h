#pragma once
// API: the tracking service's client. It posts the tracking lines that
// AnalyticsUtil collects to "<server>/track" as one JSON array:
//
//   POST <server>/track
//   Content-Type: application/json;charset=utf-8
//   sku: <the product code>
//   [{"time":...,"event":"launch_app",...},{...}]
//
// The product code is the component's "sku" field, set by the scene that
// carries it: lower-case letters and underscores, at most 32 of them. With
// no valid code, no consent ("policy_agree") or no server address nothing is
// sent and the send counts as failed, so the lines stay for a later one.
//
// No code creates this component; a scene carries it next to AnalyticsUtil.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/net/http_client.h"
#include "game/base/singleton.h"

namespace kytheon::util {

class API : public game::Singleton<API> {
 public:
  static constexpr const char* kTrackPath = "track";
  static constexpr const char* kContentType = "application/json;charset=utf-8";
  static constexpr double kTimeout = 20;

  // The product code sent in the "sku" header (a scene field).
  std::string sku;
  bool isInit = false;
  bool isAgreedPrivacy = false;
  // The result of the last SendAnalyseRoutine.
  bool sendAnalyseResult = false;

  // Sets isInit and ends after a frame (started when the component starts).
  engine::Routine Init();
  // Consent is the stored "policy_agree", the one flag of the game.
  void RefreshAgreedPrivacyStatus();
  bool IsAgreedPrivacy();
  static nlohmann::ordered_json CreateJsonData() { return nlohmann::ordered_json::object(); }
  void SetReqContent(const nlohmann::ordered_json&) {}
  // A request to "<server>/<path>"; its url is empty without a server.
  engine::HttpRequest CreateReq(const std::string& path, engine::HttpMethod method, const std::string& body);
  void SetReqHandle(engine::HttpRequest& req, const std::string& body);
  // Adds the "sku" header; false (logged) when the product code is not valid.
  bool SetAuthHeader(engine::HttpRequest& req);
  // Logs why a request failed; true when it did.
  static bool HandleErr(const engine::HttpTransfer& transfer);
  // Posts `dataList` (JSON texts) as one array; sets sendAnalyseResult.
  engine::Routine SendAnalyseRoutine(std::vector<std::string> dataList);
  bool CheckNetwork(const std::string& = "", bool = false) { return true; }

  // A product code the "sku" header may carry.
  static bool ValidSku(const std::string& code);
  // "[" + the texts joined by "," + "]".
  static std::string JoinArray(const std::vector<std::string>& dataList);

  void OnStart() override;
  void OnFrame(float dt) override;

 private:
  engine::HttpClient http_;
};

}  // namespace kytheon::util
