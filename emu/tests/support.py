"""What every emulated test needs: the built DLL, loaded fresh per test."""

from emu import paths
from emu.host import StandInHost
from emu.module import LoadedModule

DLL = paths.dll_path()
if DLL is None or not DLL.exists():
    raise RuntimeError("no Torvane.mvx under build/windows: build the windows preset "
                       "(cmake --preset windows && cmake --build --preset windows) or set TORVANE_MVX")


def load(**options):
    return LoadedModule(str(DLL), **options)


def live_instance(module=None, block=None, settings=None):
    """(module, host, settings, instance): an instance initialised on the host's
    object from the given settings, or new settings loaded from the given block
    (the defaults when None)."""
    module = module or load()
    host = StandInHost(module.machine)
    settings = settings or module.create_settings()
    if block is not None:
        assert settings.load_block(block) == 1
    instance = settings.create_instance()
    instance.call("Initialise", settings.address, host.object)
    return module, host, settings, instance
