#pragma once

class PluginRegistry;

// Registers the native side of every platform service the library uses, then the engine locator.
void RegisterGeneratedPlugins(PluginRegistry *registry);
