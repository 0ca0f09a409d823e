// Development content server and packer.
//
//   content_server pack <source> <out>    groups of <source> -> archives + catalogue in <out>
//   content_server index <folder>         catalogue of folder groups, written into <folder>
//   content_server serve <folder> [--port N] [--prefix /path]
//                                         serves <folder> on 127.0.0.1 (port 0: any free port)
//
// The game's remote base address is then "http://127.0.0.1:<port>" + prefix.
#include <httplib.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/content/content_packer.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: content_server pack <source> <out>\n"
               "       content_server index <folder>\n"
               "       content_server serve <folder> [--port N] [--prefix /path]\n");
  return 2;
}

httplib::Server* g_server = nullptr;
void OnSignal(int) {
  if (g_server) g_server->stop();
}

int Serve(const std::string& folder, int port, std::string prefix) {
  if (!std::filesystem::is_directory(folder)) {
    std::fprintf(stderr, "%s is not a folder\n", folder.c_str());
    return 1;
  }
  if (prefix.empty() || prefix.front() != '/') prefix = "/" + prefix;
  httplib::Server server;
  // The mount point refuses paths with ".." itself; files only, no listings.
  if (!server.set_mount_point(prefix, folder)) {
    std::fprintf(stderr, "can't serve %s\n", folder.c_str());
    return 1;
  }
  server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
    std::fprintf(stderr, "%s %s -> %d\n", req.method.c_str(), req.path.c_str(), res.status);
  });
  int bound = port == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound <= 0) {
    std::fprintf(stderr, "can't listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  g_server = &server;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::printf("serving %s at http://127.0.0.1:%d%s\n", folder.c_str(), bound, prefix == "/" ? "" : prefix.c_str());
  std::fflush(stdout);
  server.listen_after_bind();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  std::string mode = argv[1];
  std::string error;
  if (mode == "pack" && argc == 4) {
    auto cat = engine::PackContentFolder(argv[2], argv[3], &error);
    if (!cat) {
      std::fprintf(stderr, "pack failed: %s\n", error.c_str());
      return 1;
    }
    std::printf("packed %zu group(s) into %s (catalogue %s)\n", cat->groups.size(), argv[3], cat->id.c_str());
    return 0;
  }
  if (mode == "index" && argc == 3) {
    auto cat = engine::IndexContentFolder(argv[2], &error);
    if (!cat) {
      std::fprintf(stderr, "index failed: %s\n", error.c_str());
      return 1;
    }
    std::printf("indexed %zu folder group(s) in %s\n", cat->groups.size(), argv[2]);
    return 0;
  }
  if (mode == "serve" && argc >= 3) {
    int port = 8089;
    std::string prefix = "/";
    for (int i = 3; i + 1 < argc; i += 2) {
      std::string opt = argv[i];
      if (opt == "--port")
        port = std::atoi(argv[i + 1]);
      else if (opt == "--prefix")
        prefix = argv[i + 1];
      else
        return Usage();
    }
    if ((argc - 3) % 2 != 0) return Usage();
    return Serve(argv[2], port, prefix);
  }
  return Usage();
}
