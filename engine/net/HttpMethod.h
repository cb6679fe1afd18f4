#pragma once

namespace engine {

enum class HttpMethod { Get, Post };

}  // namespace engine
