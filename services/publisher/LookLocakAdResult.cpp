/*
 * Builds the record key by key; an answer without "isSuc" leaves it false and so counts as not
 * successful.
 */
#include "services/publisher/LookLocakAdResult.h"

#include "services/publisher/JsonFields.h"

namespace TallyhopSDK::Mode {

LookLocakAdResult LookLocakAdResult::FromJson(const nlohmann::json& object) {
  LookLocakAdResult r;
  ReadField(object, "isSuc", r.isSuc);
  ReadField(object, "msg", r.msg);
  ReadField(object, "video", r.video);
  return r;
}

}  // namespace TallyhopSDK::Mode
