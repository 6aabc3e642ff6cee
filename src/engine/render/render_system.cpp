/*
 * Runs the drawing passes of a frame: settle the main camera, sort and draw its sprites, then call
 * the hooks. Components add and remove themselves, and the lists hold bare pointers, so each must
 * leave before it is destroyed. Removing a sprite leaves a null slot that the next DrawSprites
 * closes up without changing the enable order. Without a camera the frame is still cleared and the
 * BeforeDraw and DrawScreen hooks still run, but sprites and world hooks are skipped.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>

#include "engine/render/screen.h"
#include "engine/render/sprite.h"

namespace engine {

struct RenderSystem::Item {
  int layer, order;
  float y;
  size_t seq;
  const SpriteRenderer* r;
  Rect dst;
  DrawFlags flags;
};

RenderSystem::RenderSystem() : graphics_(std::make_unique<NullGraphics>()) { Screen::ResetOutput(); }
RenderSystem::~RenderSystem() = default;

void RenderSystem::SetBackend(std::unique_ptr<Graphics> g) {
  // A null backend is replaced by NullGraphics, so graphics_ can be dereferenced without a check.
  graphics_ = g ? std::move(g) : std::make_unique<NullGraphics>();
}

Camera* RenderSystem::mainCamera() const {
  Camera* first = nullptr;
  for (Camera* c : cameras_) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

void RenderSystem::AddHook(RenderHook* h) {
  if (std::find(hooks_.begin(), hooks_.end(), h) == hooks_.end()) hooks_.push_back(h);
}
void RenderSystem::RemoveHook(RenderHook* h) { hooks_.erase(std::remove(hooks_.begin(), hooks_.end(), h), hooks_.end()); }

// slot_ remembers the index so that RemoveSprite needs no search. There is no duplicate check, so
// a renderer must be removed before it is added again.
void RenderSystem::AddSprite(SpriteRenderer* r) {
  r->slot_ = sprites_.size();
  sprites_.push_back(r);
}

void RenderSystem::RemoveSprite(SpriteRenderer* r) {
  if (r->slot_ < sprites_.size() && sprites_[r->slot_] == r) {
    sprites_[r->slot_] = nullptr;
    ++removedSprites_;
  }
}

void RenderSystem::AddCamera(Camera* c) {
  if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}
void RenderSystem::RemoveCamera(Camera* c) { cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), c), cameras_.end()); }

void RenderSystem::Render() {
  drawn_.clear();
  Camera* cam = mainCamera();
  Graphics& g = *graphics_;
  g.BeginFrame(cam ? cam->backgroundColor : Color::Black());
  CameraView view;
  if (cam) {
    cam->UpdateView(World::Current().deltaTime());
    view = cam->view();
  }
  // The hooks run from a copy of the list, so one may add or remove hooks while it runs; the
  // change takes effect from the next pass.
  for (auto* h : std::vector<RenderHook*>(hooks_)) h->BeforeDraw(cam ? &view : nullptr);
  if (cam) {
    DrawSprites(view);
    for (auto* h : std::vector<RenderHook*>(hooks_)) h->DrawWorld(g, view);
  }
  for (auto* h : std::vector<RenderHook*>(hooks_)) h->DrawScreen(g);
}

void RenderSystem::DrawSprites(const CameraView& view) {
  if (removedSprites_ > 0) {
    size_t n = 0;
    for (SpriteRenderer* r : sprites_)
      if (r) {
        r->slot_ = n;
        sprites_[n++] = r;
      }
    sprites_.resize(n);
    removedSprites_ = 0;
  }
  items_.clear();
  const float W = static_cast<float>(view.width), H = static_cast<float>(view.height);
  for (size_t i = 0; i < sprites_.size(); ++i) {
    const SpriteRenderer* r = sprites_[i];
    const Sprite* sp = r->sprite.get();
    if (!sp || !sp->surface || r->color.a <= 0 || !r->isActiveAndEnabled()) continue;
    const Transform* t = r->transform();
    Vec3 pos = t->position();
    Vec3 scale = t->lossyScale();
    float pw = sp->rect.width / sp->pixelsPerUnit * std::fabs(scale.x) * view.pixelsPerUnit;
    float ph = sp->rect.height / sp->pixelsPerUnit * std::fabs(scale.y) * view.pixelsPerUnit;
    if (pw <= 0 || ph <= 0) continue;
    Item it;
    // A negative scale mirrors the image too, so with flipX set as well the two cancel out.
    it.flags.flipX = r->flipX != (scale.x < 0);
    it.flags.flipY = r->flipY != (scale.y < 0);
    it.flags.angle = -t->rotation();
    // The pivot stays on the object when the image is mirrored.
    float ox = it.flags.flipX ? 1 - sp->pivot.x : sp->pivot.x;
    // The pivot counts from the bottom and origin from the top: a pivot y of 0 becomes 1, the
    // lower edge, unless the image is flipped.
    float oy = it.flags.flipY ? sp->pivot.y : 1 - sp->pivot.y;
    it.flags.origin = {ox, oy};
    Vec2 p = view.WorldToPixel(pos.xy());
    p = {std::round(p.x), std::round(p.y)};
    it.dst = {p.x - ox * pw, p.y - oy * ph, pw, ph};
    float margin = it.flags.angle != 0 ? std::max(pw, ph) : 0;
    if (it.dst.x + pw + margin < 0 || it.dst.y + ph + margin < 0 || it.dst.x - margin > W || it.dst.y - margin > H)
      continue;
    it.layer = r->sortingLayer;
    it.order = r->sortingOrder;
    // Negated so that higher objects are drawn first and lower ones cover them: y = 5 and y = 2
    // give -5 and -2. A renderer without sortByY competes as if it stood at y = 0.
    it.y = r->sortByY ? -pos.y : 0.f;
    it.seq = i;
    it.r = r;
    items_.push_back(it);
  }
  // std::sort is not stable, so seq settles full ties by enable order and keeps overlapping
  // sprites from swapping between frames.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.y != b.y) return a.y < b.y;
    return a.seq < b.seq;
  });
  Graphics& g = *graphics_;
  for (const Item& it : items_) {
    const Sprite* sp = it.r->sprite.get();
    g.DrawSurface(sp->surface, sp->rect, it.dst, it.r->color, it.flags);
    ++g.stats().sprites;
    drawn_.push_back(it.r);
  }
}

}  // namespace engine
