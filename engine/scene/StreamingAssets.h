#pragma once
// Reads files from the app's asset folder across frames: a request is answered on a
// later frame, as reading from inside an app package would be.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AssetRequest {
 public:
  bool isDone() const { return done_; }
  // Empty when the file was read; otherwise what went wrong.
  const std::string& error() const { return error_; }
  const std::string& text() const { return text_; }
  const std::string& path() const { return path_; }

 private:
  friend class StreamingAssets;
  std::string path_;
  std::string text_;
  std::string error_;
  bool done_ = false;
};

class StreamingAssets {
 public:
  explicit StreamingAssets(std::string root) : root_(std::move(root)) {}

  const std::string& root() const { return root_; }
  // `path` is relative to the root and starts with "/" ("/Excel/Level.csv").
  std::shared_ptr<const AssetRequest> Request(const std::string& path);
  // Called by the engine at the start of each frame: answers the requests of earlier frames.
  void Deliver();

 private:
  std::string root_;
  std::vector<std::shared_ptr<AssetRequest>> waiting_;
};

}  // namespace engine
