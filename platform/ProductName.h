#pragma once

// The product's name: window and message-box caption, tray tooltip and single-instance lock name.
inline constexpr char16_t kProductName[] = u"ネモリア";
