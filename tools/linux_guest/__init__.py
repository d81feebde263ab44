"""The Linux guest that boots on our runtime services: Debian's kernel, which ./dev fetches with a static busybox and
the efivarfs module, and an initramfs around the script `init` beside this file."""

import gzip
import pathlib
import stat

HERE = pathlib.Path(__file__).resolve().parent
KERNEL = "vmlinuz"
BUSYBOX = "busybox"
EFIVARFS = "efivarfs.ko"
CONSOLE_DEVICE = (5, 1)  # the character device of /dev/console

# The stick's folder for the guest. The launcher boots the kernel instead of opening the setup when it finds it there.
STICK_FOLDER = "LINUX"
STICK_KERNEL = "VMLINUZ.EFI"
STICK_INITRD = "INITRD.IMG"


class Archive:
    """An initramfs in the kernel's "newc" cpio format."""

    def __init__(self):
        self.data = bytearray()
        self.inode = 0

    def _entry(self, name, mode, content=b"", device=(0, 0)):
        self.inode += 1
        encoded = name.encode() + b"\0"
        fields = (self.inode, mode, 0, 0, 1, 0, len(content), 0, 0, device[0], device[1], len(encoded), 0)
        self.data += b"070701" + b"".join(b"%08X" % field for field in fields) + encoded
        self.data += b"\0" * (-len(self.data) % 4) + content
        self.data += b"\0" * (-len(self.data) % 4)

    def folder(self, name):
        self._entry(name, stat.S_IFDIR | 0o755)

    def file(self, name, content, executable=False):
        self._entry(name, stat.S_IFREG | (0o755 if executable else 0o644), content)

    def device(self, name, numbers):
        self._entry(name, stat.S_IFCHR | 0o600, device=numbers)

    def close(self):
        self._entry("TRAILER!!!", 0)
        return gzip.compress(bytes(self.data), mtime=0)


def initramfs(guest, task=None, owner=None):
    """The compressed initramfs, from the folder that ./dev fills. `task` names what `init` does in place of its round
    trip; `owner` maps the name of each variable that the task writes to its bytes as efivarfs takes them."""
    guest = pathlib.Path(guest)
    archive = Archive()
    for folder in ("bin", "dev", "lib", "owner", "proc", "sys"):
        archive.folder(folder)
    archive.device("dev/console", CONSOLE_DEVICE)
    archive.file("init", (HERE / "init").read_bytes(), executable=True)
    archive.file("bin/busybox", (guest / BUSYBOX).read_bytes(), executable=True)
    archive.file("lib/efivarfs.ko", (guest / EFIVARFS).read_bytes())
    if task:
        archive.file("task", task.encode() + b"\n")
    for name, content in (owner or {}).items():
        archive.file(f"owner/{name}", content)
    return archive.close()


def put_on_stick(guest, stick, task=None, owner=None):
    """The kernel and its initramfs where the launcher looks for them."""
    folder = pathlib.Path(stick, STICK_FOLDER)
    folder.mkdir()
    (folder / STICK_KERNEL).write_bytes((pathlib.Path(guest) / KERNEL).read_bytes())
    (folder / STICK_INITRD).write_bytes(initramfs(guest, task, owner))
