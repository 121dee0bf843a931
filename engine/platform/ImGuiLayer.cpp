/*
 * Runs Dear ImGui over the game's renderer. Each Draw finishes the GUI frame opened by the
 * previous Draw, paints it, then opens the next with fresh size, time and pointer state; overlays
 * add their widgets in between, while FrameOpen is true. Keys, text and wheel arrive separately
 * through ProcessEvent. ImGui's calls work on its current context, so Draw, ProcessEvent and
 * capturesInput select this layer's context first.
 */
#include "engine/platform/ImGuiLayer.h"

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Renderer.h"
#include "engine/render/Image.h"
#include "engine/scene/Engine.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <vector>

namespace engine {
namespace {

// Collection index of Simplified Chinese in the Noto CJK files.
constexpr int kSimplifiedChineseFace = 2;

// Set by the constructor and cleared by the destructor; the static functions reach the layer
// through it.
ImGuiLayer* g_current = nullptr;

// Unpacks one byte per channel to 0..1, so 51 becomes 0.2; the shifts come from ImGui because its
// channel order is configurable.
Color ToColor(ImU32 c) {
  return {static_cast<float>((c >> IM_COL32_R_SHIFT) & 0xFF) / 255.0f,
          static_cast<float>((c >> IM_COL32_G_SHIFT) & 0xFF) / 255.0f,
          static_cast<float>((c >> IM_COL32_B_SHIFT) & 0xFF) / 255.0f,
          static_cast<float>((c >> IM_COL32_A_SHIFT) & 0xFF) / 255.0f};
}

// KeysDown is indexed by SDL scancode in ProcessEvent, so the map must hold scancodes as well, not
// key codes.
void MapKeys(ImGuiIO& io) {
  const std::pair<ImGuiKey, SDL_Scancode> keys[] = {
      {ImGuiKey_Tab, SDL_SCANCODE_TAB},
      {ImGuiKey_LeftArrow, SDL_SCANCODE_LEFT},
      {ImGuiKey_RightArrow, SDL_SCANCODE_RIGHT},
      {ImGuiKey_UpArrow, SDL_SCANCODE_UP},
      {ImGuiKey_DownArrow, SDL_SCANCODE_DOWN},
      {ImGuiKey_PageUp, SDL_SCANCODE_PAGEUP},
      {ImGuiKey_PageDown, SDL_SCANCODE_PAGEDOWN},
      {ImGuiKey_Home, SDL_SCANCODE_HOME},
      {ImGuiKey_End, SDL_SCANCODE_END},
      {ImGuiKey_Insert, SDL_SCANCODE_INSERT},
      {ImGuiKey_Delete, SDL_SCANCODE_DELETE},
      {ImGuiKey_Backspace, SDL_SCANCODE_BACKSPACE},
      {ImGuiKey_Space, SDL_SCANCODE_SPACE},
      {ImGuiKey_Enter, SDL_SCANCODE_RETURN},
      {ImGuiKey_Escape, SDL_SCANCODE_ESCAPE},
      {ImGuiKey_KeyPadEnter, SDL_SCANCODE_KP_ENTER},
      {ImGuiKey_A, SDL_SCANCODE_A},
      {ImGuiKey_C, SDL_SCANCODE_C},
      {ImGuiKey_V, SDL_SCANCODE_V},
      {ImGuiKey_X, SDL_SCANCODE_X},
      {ImGuiKey_Y, SDL_SCANCODE_Y},
      {ImGuiKey_Z, SDL_SCANCODE_Z},
  };
  for (const auto& [key, scancode] : keys) io.KeyMap[key] = scancode;
}

}  // namespace

struct ImGuiLayer::Impl {
  ImGuiContext* context = nullptr;
  ImVector<ImWchar> glyphRanges;  // must outlive the font atlas build
  // The renderer that fontTexture was made with; a texture id means nothing to another one.
  Renderer* fontRenderer = nullptr;
  TextureId fontTexture = 0;
  bool frameOpen = false;
  long openedFrame = -1;  // the game frame whose GUI pass fills the open frame
  std::vector<Vertex2D> vertices;
  std::vector<int> indices;

  void LoadFont(const std::string& path, float pixels, const std::string& extraGlyphs);
  void EnsureFontTexture(Renderer& renderer);
  void Render(Renderer& renderer, const ImDrawData& data);
};

void ImGuiLayer::Impl::LoadFont(const std::string& path, float pixels, const std::string& extraGlyphs) {
  ImGuiIO& io = ImGui::GetIO();
  if (!std::filesystem::exists(path)) {
    LogError("debug overlay: no font at " + path + "; Chinese captions will not show");
    // Leaves the atlas with a usable font, so overlays still show Latin text.
    io.Fonts->AddFontDefault();
    return;
  }
  ImFontGlyphRangesBuilder builder;
  builder.AddRanges(io.Fonts->GetGlyphRangesChineseSimplifiedCommon());
  // Adds characters that the captions need but the common set may lack.
  builder.AddText(extraGlyphs.c_str());
  builder.BuildRanges(&glyphRanges);
  ImFontConfig config;
  config.FontNo = kSimplifiedChineseFace;
  config.OversampleH = 1;  // the atlas holds thousands of glyphs: keep it small
  io.Fonts->AddFontFromFileTTF(path.c_str(), pixels, &config, glyphRanges.Data);
}

// Makes the atlas texture once per renderer and again if a different one draws. Fetching the
// pixels also builds the atlas, which must be done before NewFrame, so Draw calls this first.
void ImGuiLayer::Impl::EnsureFontTexture(Renderer& renderer) {
  if (fontRenderer == &renderer && fontTexture != 0) return;
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  Image atlas(width, height);
  std::memcpy(atlas.data(), pixels, static_cast<size_t>(width) * height * 4);
  fontTexture = renderer.CreateTexture(atlas);
  fontRenderer = &renderer;
  // ImGui hands this id back in the draw commands, where Render casts it to a TextureId again.
  ImGui::GetIO().Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture)));
}

void ImGuiLayer::Impl::Render(Renderer& renderer, const ImDrawData& data) {
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList& list = *data.CmdLists[n];
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      // Callback commands carry no triangles to draw, and they are not called here.
      if (cmd.UserCallback || cmd.ElemCount == 0) continue;
      const ImVec2 origin = data.DisplayPos;
      // ClipRect holds two corners, not a size: (10, 20, 110, 70) with the origin at zero becomes
      // x 10, y 20, w 100, h 50.
      const RectF clip{cmd.ClipRect.x - origin.x, cmd.ClipRect.y - origin.y, cmd.ClipRect.z - cmd.ClipRect.x,
                       cmd.ClipRect.w - cmd.ClipRect.y};
      if (clip.w <= 0 || clip.h <= 0) continue;
      // Only the vertices this command uses, so each call converts no more than it draws.
      const ImDrawIdx* idx = list.IdxBuffer.Data + cmd.IdxOffset;
      const auto [lo, hi] = std::minmax_element(idx, idx + cmd.ElemCount);
      // With VtxOffset 1000 and indices 4 to 7, vertices 1004 to 1007 are copied and index 5
      // becomes 1000 + 5 - 1004 = 1.
      const unsigned first = cmd.VtxOffset + *lo;
      const unsigned last = cmd.VtxOffset + *hi;
      vertices.clear();
      for (unsigned i = first; i <= last; ++i) {
        const ImDrawVert& v = list.VtxBuffer[static_cast<int>(i)];
        vertices.push_back({{v.pos.x - origin.x, v.pos.y - origin.y}, ToColor(v.col), {v.uv.x, v.uv.y}});
      }
      indices.clear();
      for (unsigned i = 0; i < cmd.ElemCount; ++i)
        indices.push_back(static_cast<int>(cmd.VtxOffset + idx[i] - first));
      renderer.SetClip(clip);
      renderer.DrawTriangles(static_cast<TextureId>(reinterpret_cast<intptr_t>(cmd.GetTexID())), vertices,
                             indices);
    }
  }
  // Lifts the last command's clip so that it does not cut whatever is drawn next.
  renderer.SetClip(std::nullopt);
}

ImGuiLayer::ImGuiLayer(std::string fontPath, float fontPixels, std::string extraGlyphs)
    : impl_(std::make_unique<Impl>()) {
  assert(!g_current && "one GUI layer at a time");
  g_current = this;
  IMGUI_CHECKVERSION();
  impl_->context = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // overlays place themselves; nothing to remember between runs
  // Lets ImGui split big lists into commands with their own vertex offset, so 16-bit indices
  // suffice; Render has to add VtxOffset for this to work.
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  MapKeys(io);
  impl_->LoadFont(fontPath, fontPixels, extraGlyphs);
}

ImGuiLayer::~ImGuiLayer() {
  ImGui::DestroyContext(impl_->context);
  if (g_current == this) g_current = nullptr;
}

// Only the GUI pass right after the opening draw may fill the frame: a pass with no draw
// before it would add a second copy of every overlay.
bool ImGuiLayer::FrameOpen() {
  return g_current && g_current->impl_->frameOpen && g_current->impl_->openedFrame == Time::frameCount;
}

ImGuiLayer* ImGuiLayer::Current() { return g_current; }

// The old frame must be rendered before NewFrame starts another, so what the overlays add appears
// at the following Draw.
void ImGuiLayer::Draw(Renderer& renderer) {
  ImGui::SetCurrentContext(impl_->context);
  if (impl_->frameOpen) {
    ImGui::Render();
    impl_->frameOpen = false;
    impl_->Render(renderer, *ImGui::GetDrawData());
  }
  // Without an engine there is no input to read, so no frame is opened and FrameOpen stays false.
  if (!Engine::Exists()) return;
  impl_->EnsureFontTexture(renderer);

  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(renderer.width()), static_cast<float>(renderer.height()));
  // ImGui requires a positive time step after its first frame, while a game frame can report zero.
  io.DeltaTime = std::max(Time::unscaledDeltaTime, 1e-4f);
  const Input& input = Engine::Current().input();
  io.MousePos = ImVec2(input.pointerPosition().x, input.pointerPosition().y);
  // A tap pressed and released within one frame still counts as a press.
  io.MouseDown[0] = input.pointerHeld() || input.pointerPressed();
  ImGui::NewFrame();
  impl_->frameOpen = true;
  // FrameOpen compares this with the current count, so the frame stops accepting widgets once the
  // game moves on to another.
  impl_->openedFrame = Time::frameCount;
}

// The pointer must be to an SDL_Event. Events change the io state at once, and the next NewFrame
// reads it.
void ImGuiLayer::ProcessEvent(const void* sdlEvent) {
  ImGui::SetCurrentContext(impl_->context);
  ImGuiIO& io = ImGui::GetIO();
  const SDL_Event& event = *static_cast<const SDL_Event*>(sdlEvent);
  switch (event.type) {
    case SDL_TEXTINPUT:
      io.AddInputCharactersUTF8(event.text.text);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const int scancode = event.key.keysym.scancode;
      // Scancodes beyond ImGui's table are ignored rather than written past its end.
      if (scancode >= 0 && scancode < IM_ARRAYSIZE(io.KeysDown))
        io.KeysDown[scancode] = event.type == SDL_KEYDOWN;
      const Uint16 mod = event.key.keysym.mod;
      // Modifiers are taken from the event's own state, so left and right keys count alike.
      io.KeyShift = (mod & KMOD_SHIFT) != 0;
      io.KeyCtrl = (mod & KMOD_CTRL) != 0;
      io.KeyAlt = (mod & KMOD_ALT) != 0;
      io.KeySuper = (mod & KMOD_GUI) != 0;
      break;
    }
    case SDL_MOUSEWHEEL:
      // Added up, since several wheel events can arrive before one frame uses them.
      io.MouseWheel += static_cast<float>(event.wheel.y);
      io.MouseWheelH += static_cast<float>(event.wheel.x);
      break;
    default:
      break;
  }
}

// ImGui works this out in NewFrame, so the answer reflects the pointer as it was at the last
// opened frame.
bool ImGuiLayer::capturesInput() const {
  ImGui::SetCurrentContext(impl_->context);
  return ImGui::GetIO().WantCaptureMouse;
}

}  // namespace engine
