#pragma once

/// Where the automatic online login stands: still under way (waiting for the client, logging in, registering,
/// granting the new account's credits), done with an authenticated account, or given up.
enum class OnlineLogin { Pending, LoggedIn, Failed };
