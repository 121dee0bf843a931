/*
 * Queues file requests and answers the whole queue in one later call, filling in the request
 * object that each caller already holds and can poll.
 */
#include "engine/scene/StreamingAssets.h"

#include <fstream>
#include <sstream>

#include "engine/base/PlainFile.h"

namespace engine {

std::shared_ptr<const AssetRequest> StreamingAssets::Request(const std::string& path) {
  auto request = std::make_shared<AssetRequest>();
  request->path_ = path;
  waiting_.push_back(request);
  return request;
}

void StreamingAssets::Deliver() {
  for (auto& request : waiting_) {
    const std::string full = root_ + request->path_;
    if (const std::optional<std::string> what = NotAPlainFile(full)) {
      request->error_ = "cannot read " + full + ": it is " + *what;
      // A failed request is done too, so a caller waiting on isDone() does not wait forever and
      // tells failure by the error.
      request->done_ = true;
      continue;
    }
    std::ifstream in(full, std::ios::binary);
    if (!in) {
      request->error_ = "cannot read " + full;
    } else {
      std::ostringstream text;
      text << in.rdbuf();
      request->text_ = std::move(text).str();
    }
    request->done_ = true;
  }
  waiting_.clear();
}

}  // namespace engine
