/*
 * Answers GET requests below the prefix with files from the folder, spoiled as the fault table
 * says. A test sets faults and reads counts while requests may be served on another thread, so
 * both maps share one mutex. Release sets an atomic flag that stays set, so later held bodies no
 * longer wait.
 */
#include "tests/support/faulty_file_server.h"

#include "engine/core/files.h"

namespace test_support {

FaultyFileServer::FaultyFileServer(std::string folder, std::string prefix)
    : folder_(std::move(folder)), prefix_(std::move(prefix)) {
  // The captured group is the path below the prefix: "/content/a/b.mp4" asks for "a/b.mp4".
  http_.server().Get(prefix_ + R"(/([A-Za-z0-9._/-]+))",
                     [this](const httplib::Request& req, httplib::Response& res) { Serve(req.matches[1], res); });
  started_ = http_.Start();
}

void FaultyFileServer::SetFault(const std::string& file, Fault f) {
  std::lock_guard<std::mutex> lock(m_);
  faults_[file] = f;
}

int FaultyFileServer::requests(const std::string& file) {
  std::lock_guard<std::mutex> lock(m_);
  return requests_[file];
}

int FaultyFileServer::totalRequests() {
  std::lock_guard<std::mutex> lock(m_);
  int n = 0;
  for (const auto& [file, count] : requests_) n += count;
  return n;
}

void FaultyFileServer::Serve(const std::string& name, httplib::Response& res) {
  Fault fault;
  {
    std::lock_guard<std::mutex> lock(m_);
    // Counted before the file is looked up, so requests that end in 404 count too. A file without
    // an entry gets Fault::None, the enum's zero value.
    ++requests_[name];
    fault = faults_[name];
  }
  auto bytes = name.find("..") == std::string::npos ? engine::ReadFile(folder_ + "/" + name) : std::nullopt;
  // A missing file gives 404 whatever fault is set for it.
  if (!bytes || fault == Fault::Status404) {
    res.status = 404;
    return;
  }
  std::string body = *bytes;
  size_t half = body.size() / 2;
  switch (fault) {
    case Fault::None:
    case Fault::Status404:
      break;
    case Fault::Status500:
      res.status = 500;
      return;
    case Fault::HtmlPage:
      res.set_content("<html><body>Sorry, the page is resting</body></html>", "text/html");
      return;
    case Fault::FlipByte:
      // One bit changes and the length stays, so a check of the size alone does not notice.
      body[half] = char(body[half] ^ 1);
      break;
    case Fault::ExtraByte:
      body += 'x';
      break;
    case Fault::ShortByte:
      body.pop_back();
      break;
    case Fault::CutHalf:
    case Fault::HoldHalf:
      // The full length is announced but the first call sends half: of 10 bytes, 5 go out and the
      // next call comes with offset 5. There CutHalf gives up, while HoldHalf waits and then sends
      // the rest. The body is captured by copy because the provider runs after Serve has returned.
      res.set_content_provider(body.size(), "application/octet-stream",
                               [this, body, half, fault](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset == 0) return sink.write(body.data(), half);
                                 if (fault == Fault::CutHalf) return false;
                                 http_.HoldUntil([this] { return released_.load(); });
                                 return sink.write(body.data() + offset, body.size() - offset);
                               });
      return;
  }
  res.set_content(body, "application/octet-stream");
}

}  // namespace test_support
