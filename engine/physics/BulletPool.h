// BulletPool: the memory behind every Bullet allocation (shapes, bodies, pair caches, contact
// algorithms, manifolds and Bullet's own arrays), kept in size classes and reused. Pairs come and go
// every step as bodies touch and part, and each one builds and frees small caches; with the pool a
// steady step takes its memory from blocks freed by earlier steps instead of the C allocator.
//
// Installed once, by the first physics world, before that world creates any Bullet object. Blocks
// that Bullet allocated before the pool existed (a raw Bullet world made earlier, as a benchmark
// does) are still freed correctly. Sanitizer builds keep Bullet on the C allocator, so that its
// checks see every block.
#pragma once

namespace es::physics_detail {

void InstallBulletPool();

} // namespace es::physics_detail
