/*
 * Runs the colliders of the scene through a Bullet world and reports their contacts to components.
 * Each fixed step copies object poses into the bodies, simulates, copies the results back, lists
 * the touching pairs and compares them with the previous step's list to find enters and exits.
 * Attached colliders, Bullet's world and the inWorld flags must agree, which Attach, Detach and
 * Release see to. Hooks run last in the step and may detach colliders, so pairs are checked again
 * before each call.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <functional>
#include <iterator>

#include <BulletCollision/BroadphaseCollision/btAxisSweep3.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/store/ActionAudit.h"

namespace engine {

// One collider's presence in the Bullet world; kept while the collider exists, so switching
// it off and on again allocates nothing.
struct PhysicsBody {
  // The box has half extents of 1, so the local scaling set in Attach is itself the half size.
  explicit PhysicsBody(Collider& c)
      : owner(c),
        shape(btVector3(1, 1, 1)),
        body(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &shape)) {
    // GatherPairs finds the collider behind a Bullet body through this pointer.
    body.setUserPointer(this);
  }
  Collider& owner;
  btBoxShape shape;
  btRigidBody body;
  bool inWorld = false;
  // True only with a Rigidbody that is not kinematic; these bodies are moved by the simulation,
  // the others by their objects.
  bool dynamic = false;
  bool hasRigidbody = false;
  // The object's pose as last exchanged with the body. PushPoses compares against it to tell a
  // move by game code from the simulation's own.
  Vec3 lastPosition;
  Quat lastRotation;
};

namespace {

// The world spans the whole road and more; the sweep-and-prune broadphase keeps its handles
// preallocated, so bodies can come and go without heap traffic. Its ray-test helper tree is
// left out: it allocates a node for every body added, and nothing casts rays.
constexpr float kWorldExtent = 5000.0f;
constexpr unsigned kMaxHandles = 8192;
// Contacts closer than this count as touching.
constexpr float kTouchDistance = 0.005f;
constexpr float kPoseTolerance = 1e-4f;

btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

Vec3 Abs(Vec3 v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

// World centre of the collider's box.
Vec3 BoxCentre(const Collider& c) {
  const Transform& t = c.gameObject().transform();
  return t.position() + t.rotation() * Vec3::Scale(c.center, t.lossyScale());
}

bool Near(Vec3 a, Vec3 b) { return (a - b).Length() <= kPoseTolerance; }
// The absolute value makes q and its negation count as equal. The dot product is the cosine of
// half the angle between the two, so this tolerance accepts turns of up to about 1.6 degrees.
bool Near(Quat a, Quat b) {
  const float dot = std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return dot >= 1.0f - kPoseTolerance;
}

// Bullet's pools of contact manifolds and pair algorithms default to 4096 each, 3.6 MB held from
// the start. A race's touching pairs fit in far fewer, and past the pool Bullet takes from the
// heap, so a smaller pool is only ever slower, never wrong.
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 1024;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
  return info;
}

}  // namespace

bool Physics::Live(const Collider* c) { return c->body_ != nullptr && c->body_->inWorld; }

// Owns the Bullet objects. Declaration order matters: the dispatcher takes the configuration and
// the world takes the four members before it, so they must be built earlier and destroyed later
// than the world.
struct Physics::World {
  World()
      : configuration(PoolSizes()),
        dispatcher(&configuration),
        broadphase(btVector3(-kWorldExtent, -kWorldExtent, -kWorldExtent),
                   btVector3(kWorldExtent, kWorldExtent, kWorldExtent), kMaxHandles, nullptr,
                   /*disableRaycastAccelerator=*/true),
        world(&dispatcher, &broadphase, &solver, &configuration) {
    world.setGravity(btVector3(0, -9.81f, 0));
    // The island search sizes its table to the bodies in the world, growing it to every new
    // high; sized for the most there can be, it never allocates again.
    world.getSimulationIslandManager()->getUnionFind().allocate(static_cast<int>(kMaxHandles));
  }
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher;
  bt32BitAxisSweep3 broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  std::vector<std::unique_ptr<PhysicsBody>> bodies;
};

// The newest instance becomes the current one. The lists are reserved up front so that steps
// within these counts do not allocate.
Physics::Physics(Engine& engine) : engine_(engine), world_(std::make_unique<World>()) {
  current_ = this;
  attached_.reserve(1024);
  touching_.reserve(512);
  previous_.reserve(512);
  enters_.reserve(128);
  exits_.reserve(128);
  engine_.AddSystem(this);
}

// Bodies leave the Bullet world before they are freed, since it holds plain pointers to them.
// Clearing each owner's body_ lets colliders outlive this object: their own destructor then finds
// nothing to release.
Physics::~Physics() {
  engine_.RemoveSystem(this);
  for (auto& body : world_->bodies) {
    if (body->inWorld) world_->world.removeRigidBody(&body->body);
    body->owner.body_ = nullptr;
  }
  world_->bodies.clear();
  if (current_ == this) current_ = nullptr;
}

// Creates the body on the first call and reuses it afterwards; a collider already in the world is
// left as it is.
void Physics::Attach(Collider& collider) {
  if (!collider.body_) {
    world_->bodies.push_back(std::make_unique<PhysicsBody>(collider));
    collider.body_ = world_->bodies.back().get();
  }
  PhysicsBody& b = *collider.body_;
  if (b.inWorld) return;
  const Transform& t = collider.gameObject().transform();
  // The shape is sized here and not in Rebuild or PushPoses, so a new size or scale counts from
  // the next Detach and Attach. A size of 2 at scale -3 gives a half size of 3.
  b.shape.setLocalScaling(ToBt(Abs(Vec3::Scale(collider.Extents(), t.lossyScale())) * 0.5f));
  // Must be set before Rebuild, which returns at once for a body not marked as in the world.
  b.inWorld = true;
  attached_.push_back(&collider);
  // A reused body would otherwise carry on with the speed it had when it was detached.
  b.body.setLinearVelocity(btVector3(0, 0, 0));
  b.body.setAngularVelocity(btVector3(0, 0, 0));
  Rebuild(collider);
}

// Applies the current Rigidbody settings and trigger flag. The body is taken out and added again
// because Bullet sorts bodies into static and moving ones when they are added. Velocity is kept.
void Physics::Rebuild(Collider& collider) {
  PhysicsBody* b = collider.body_;
  if (!b || !b->inWorld) return;
  btRigidBody& body = b->body;
  if (body.isInWorld()) world_->world.removeRigidBody(&body);

  const Rigidbody* rb = collider.attachedRigidbody();
  b->hasRigidbody = rb != nullptr;
  b->dynamic = rb && !rb->isKinematic();
  // Bullet reads mass 0 as immovable, so a dynamic body gets at least 0.0001.
  const float mass = b->dynamic ? std::max(rb->mass(), 1e-4f) : 0.0f;
  btVector3 inertia(0, 0, 0);
  if (b->dynamic) b->shape.calculateLocalInertia(mass, inertia);
  body.setMassProps(mass, inertia);
  body.setDamping(rb ? rb->drag() : 0.0f, rb ? rb->drag() : 0.0f);
  body.updateInertiaTensor();

  // Has to follow setMassProps, which marks a body of mass 0 as static. Volumes that are not
  // dynamic become kinematic instead, so that Bullet keeps them active and tests them against each
  // other.
  int flags = body.getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (!b->dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (collider.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  body.setCollisionFlags(flags);
  body.setFlags(rb && !rb->useGravity() ? BT_DISABLE_WORLD_GRAVITY : 0);

  const Transform& t = collider.gameObject().transform();
  b->lastPosition = t.position();
  b->lastRotation = t.rotation();
  const btTransform pose(ToBt(b->lastRotation), ToBt(BoxCentre(collider)));
  body.setWorldTransform(pose);
  // Setting both poses makes the jump to the new place count as no movement; Bullet derives a
  // kinematic body's velocity from their difference.
  body.setInterpolationWorldTransform(pose);
  // Everything meets everything: triggers must see kinematic bodies and static volumes too.
  world_->world.addRigidBody(&body, 1, -1);
  // Comes after addRigidBody, which may set gravity itself. The flag above only stops that, so a
  // body that had gravity before needs the explicit zero.
  body.setGravity(rb && rb->useGravity() && b->dynamic ? world_->world.getGravity() : btVector3(0, 0, 0));
  // Dynamic bodies may fall asleep at rest; the others stay active, so a pair of them is still
  // tested.
  body.forceActivationState(b->dynamic ? ACTIVE_TAG : DISABLE_DEACTIVATION);
}

// Leaves the body allocated for the next Attach. A second call does nothing, which lets Release
// call this in any state.
void Physics::Detach(Collider& collider) {
  PhysicsBody* b = collider.body_;
  if (!b || !b->inWorld) return;
  if (b->body.isInWorld()) world_->world.removeRigidBody(&b->body);
  b->inWorld = false;
  std::erase(attached_, &collider);
  ForgetPairs(&collider);
}

void Physics::Release(Collider& collider) {
  Detach(collider);
  PhysicsBody* b = collider.body_;
  if (!b) return;
  collider.body_ = nullptr;
  std::erase_if(world_->bodies, [b](const auto& p) { return p.get() == b; });
}

void Physics::ForgetPairs(const Collider* collider) {
  // A volume that leaves the world reports no exit; its pairs are simply dropped.
  auto involves = [collider](const Pair& p) { return p.a == collider || p.b == collider; };
  // Only these two lists are edited. Report may be walking enters_ and exits_ when a hook detaches
  // a collider, and erasing from those would break its loops.
  std::erase_if(previous_, involves);
  std::erase_if(touching_, involves);
}

// Zero for a collider without a body. For a kinematic one it is the velocity Bullet derived from
// its last move.
Vec3 Physics::Velocity(const Collider& collider) const {
  return collider.body_ ? FromBt(collider.body_->body.getLinearVelocity()) : Vec3{};
}

void Physics::SetVelocity(Collider& collider, Vec3 v) {
  if (!collider.body_ || !collider.body_->dynamic) return;
  collider.body_->body.setLinearVelocity(ToBt(v));
  // A sleeping body would not move on a new velocity alone.
  collider.body_->body.activate(true);
}

void Physics::Sleep(Collider& collider) {
  if (!collider.body_ || !collider.body_->dynamic) return;
  btRigidBody& body = collider.body_->body;
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  body.forceActivationState(ISLAND_SLEEPING);
}

void Physics::WakeUp(Collider& collider) {
  if (collider.body_ && collider.body_->dynamic) collider.body_->body.activate(true);
}

// False also for colliders that have no body or are not dynamic.
bool Physics::IsSleeping(const Collider& collider) const {
  return collider.body_ && collider.body_->dynamic && !collider.body_->body.isActive();
}

// The order is fixed: moves by game code must reach Bullet before the step, and objects must stand
// at their new poses before hooks see them.
void Physics::FixedStep(float dt) {
  PushPoses();
  // With 0 substeps Bullet advances by exactly dt in one step instead of dividing it into its own
  // fixed steps.
  world_->world.stepSimulation(dt, 0);
  PullPoses();
  GatherPairs();
  Report();
}

void Physics::PushPoses() {
  for (Collider* c : attached_) {
    PhysicsBody& b = *c->body_;
    const Transform& t = c->gameObject().transform();
    const Vec3 position = t.position();
    const Quat rotation = t.rotation();
    if (b.dynamic) {
      if (Rigidbody* rb = c->attachedRigidbody()) {
        const Vec3 force = rb->TakeForce();
        // Only a force that is not zero wakes the body; waking it every step would keep it from
        // ever falling asleep.
        if (force.x != 0 || force.y != 0 || force.z != 0) {
          b.body.activate(true);
          b.body.applyCentralForce(ToBt(force));
        }
      }
      // Game code moved the object: the body jumps there.
      if (Near(position, b.lastPosition) && Near(rotation, b.lastRotation)) continue;
    }
    b.lastPosition = position;
    b.lastRotation = rotation;
    const btTransform pose(ToBt(rotation), ToBt(BoxCentre(*c)));
    b.body.setWorldTransform(pose);
    // A kinematic body keeps its old interpolation pose, and Bullet turns the difference into
    // velocity: 0.1 units in a step of 0.02 gives 5 units per second. A dynamic body that game
    // code moved must not gain speed from the jump.
    if (b.dynamic) b.body.setInterpolationWorldTransform(pose);
  }
}

void Physics::PullPoses() {
  for (Collider* c : attached_) {
    PhysicsBody& b = *c->body_;
    // A sleeping body has not moved, so its object is left alone.
    if (!b.dynamic || !b.body.isActive()) continue;
    Transform& t = c->gameObject().transform();
    const btTransform& pose = b.body.getWorldTransform();
    const Quat rotation = FromBt(pose.getRotation()).Normalized();
    t.SetRotation(rotation);
    // Undoes BoxCentre, as the body sits at the box's centre and not at the object's origin. With
    // center (0, 1, 0), scale 2 and no rotation, a body at height 5 puts the object at height 3.
    t.SetPosition(FromBt(pose.getOrigin()) - rotation * Vec3::Scale(c->center, t.lossyScale()));
    // Read back from the transform, since PushPoses compares with that same reading; any rounding
    // in between then does not look like a move.
    b.lastPosition = t.position();
    b.lastRotation = t.rotation();
  }
}

void Physics::GatherPairs() {
  touching_.clear();
  btCollisionDispatcher& dispatcher = world_->dispatcher;
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    int closest = -1;
    for (int k = 0; k < m->getNumContacts(); ++k) {
      if (m->getContactPoint(k).getDistance() > kTouchDistance) continue;
      if (closest < 0 || m->getContactPoint(k).getDistance() < m->getContactPoint(closest).getDistance())
        closest = k;
    }
    if (closest < 0) continue;
    Collider* a = &static_cast<PhysicsBody*>(m->getBody0()->getUserPointer())->owner;
    Collider* b = &static_cast<PhysicsBody*>(m->getBody1()->getUserPointer())->owner;
    // Bullet may name the two bodies in either order; sorting them gives a pair the same form in
    // every step. std::less is defined for unrelated pointers, where a plain comparison is not.
    if (std::less<Collider*>{}(b, a)) std::swap(a, b);
    touching_.push_back({a, b, FromBt(m->getContactPoint(closest).getPositionWorldOnB())});
  }
  // Both unique and the set differences in Report need sorted lists.
  std::sort(touching_.begin(), touching_.end());
  touching_.erase(std::unique(touching_.begin(), touching_.end()), touching_.end());
}

// If the last step had pairs A and B and this one has B and C, A is an exit, C is an enter and B
// is not reported again.
void Physics::Report() {
  enters_.clear();
  exits_.clear();
  std::set_difference(touching_.begin(), touching_.end(), previous_.begin(), previous_.end(),
                      std::back_inserter(enters_));
  std::set_difference(previous_.begin(), previous_.end(), touching_.begin(), touching_.end(),
                      std::back_inserter(exits_));
  // Done before the hooks run, so that a Detach inside one drops its pairs from the list the next
  // step compares with.
  previous_.swap(touching_);
  // Hooks may switch volumes off; a pair whose collider left the world is skipped.
  for (const Pair& p : exits_) {
    if (Live(p.a) && Live(p.b)) Dispatch(p, false);
  }
  for (const Pair& p : enters_) {
    if (Live(p.a) && Live(p.b)) Dispatch(p, true);
  }
}

void Physics::Dispatch(const Pair& pair, bool entered) {
  const PhysicsBody& a = *pair.a->body_;
  const PhysicsBody& b = *pair.b->body_;
  const bool trigger = pair.a->isTrigger || pair.b->isTrigger;
  // A trigger pair needs a Rigidbody on at least one side, and a kinematic one will do; a solid
  // pair needs a dynamic body.
  if (trigger ? !(a.hasRigidbody || b.hasRigidbody) : !(a.dynamic || b.dynamic)) return;
  // Solid contacts are reported on enter only.
  if (!trigger && !entered) return;

  // Each side receives the other's velocity minus its own, hence the negated value in the second
  // call.
  const Vec3 relative = FromBt(b.body.getLinearVelocity()) - FromBt(a.body.getLinearVelocity());
  auto notify = [&](Collider& self, Collider& other, Vec3 relativeVelocity) {
    GameObject& object = self.gameObject();
    // The count is read anew each time because a hook may change the component list.
    for (size_t i = 0; i < object.componentCount(); ++i) {
      Component* c = object.component(i);
      if (c->destroyed() || !c->enabled()) continue;
      const ActionScope action("contact of", object.name());
      if (!trigger) {
        c->OnCollisionEnter(Collision{&other, &other.gameObject(), pair.point, relativeVelocity});
      } else if (entered) {
        c->OnTriggerEnter(other);
      } else {
        c->OnTriggerExit(other);
      }
    }
  };
  notify(*pair.a, *pair.b, relative);
  // The first side's hooks may have switched off either collider.
  if (Live(pair.a) && Live(pair.b)) notify(*pair.b, *pair.a, -relative);
}

// Tests the attached colliders, triggers included, against their objects' present transforms, so
// moves made since the last step count. The output is emptied even when there is no current world.
void Physics::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out) {
  out.clear();
  if (!current_) return;
  for (Collider* c : current_->attached_) {
    if (c->OverlapsSphere(center, radius)) out.push_back(c);
  }
}

}  // namespace engine
