/* A qemu-user plugin that counts the ARM instructions the benchmark's main thread executes between
 * the marks it makes, the calls it makes into the soft floating-point routines it names, and, when
 * asked, the bytes its instructions load and store.
 *
 * Every translated block is given a callback that adds the block's instruction count when the
 * block runs, on the main thread (qemu's vCPU 0) and while counting is on. A block that has begun
 * runs to its end in user mode (a system call ends a block, and the benchmark takes no faults), so
 * the sum is exact; conditional instructions whose condition fails count too, as on the processor.
 *
 * The benchmark marks its spans with an ioctl on file descriptor -1, which the kernel refuses at
 * once: the request number says what is meant (see the MARK_ values, shared with bench_main.cpp).
 *
 * The bytes are counted by a callback on every load and store of every instruction, which makes the
 * run several times slower: only a frame's measurement asks for them.
 *
 *   qemu-arm -plugin <this .so>,out=<result file>[,memory=on] <program>
 *
 * writes "instructions <n>\nfloat-calls <n>\n", and with memory=on "bytes-loaded <n>\nbytes-stored
 * <n>\n", to the result file when the program ends. */
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The part of qemu's plugin interface (version 1, qemu 7.2) that this plugin uses; Debian ships
 * the interface in its qemu binaries but not the header that declares it. */
typedef uint64_t qemu_plugin_id_t;
typedef uint32_t qemu_plugin_meminfo_t;
struct qemu_plugin_tb;
struct qemu_plugin_insn;
typedef struct qemu_info_t {
    const char* target_name;
    struct {
        int min;
        int cur;
    } version;
    bool system_emulation;
    union {
        struct {
            int smp_vcpus;
            int max_vcpus;
        } system;
    };
} qemu_info_t;
enum qemu_plugin_cb_flags { QEMU_PLUGIN_CB_NO_REGS, QEMU_PLUGIN_CB_R_REGS, QEMU_PLUGIN_CB_RW_REGS };
enum qemu_plugin_mem_rw { QEMU_PLUGIN_MEM_R = 1, QEMU_PLUGIN_MEM_W, QEMU_PLUGIN_MEM_RW };
typedef void (*qemu_plugin_vcpu_mem_cb_t)(unsigned int vcpu_index, qemu_plugin_meminfo_t info, uint64_t vaddr,
                                          void* userdata);
typedef void (*qemu_plugin_udata_cb_t)(qemu_plugin_id_t id, void* userdata);
typedef void (*qemu_plugin_vcpu_udata_cb_t)(unsigned int vcpu_index, void* userdata);
typedef void (*qemu_plugin_vcpu_tb_trans_cb_t)(qemu_plugin_id_t id, struct qemu_plugin_tb* tb);
typedef void (*qemu_plugin_vcpu_syscall_cb_t)(qemu_plugin_id_t id, unsigned int vcpu_index, int64_t num,
                                              uint64_t a1, uint64_t a2, uint64_t a3, uint64_t a4, uint64_t a5,
                                              uint64_t a6, uint64_t a7, uint64_t a8);
void qemu_plugin_register_vcpu_tb_trans_cb(qemu_plugin_id_t id, qemu_plugin_vcpu_tb_trans_cb_t cb);
void qemu_plugin_register_vcpu_tb_exec_cb(struct qemu_plugin_tb* tb, qemu_plugin_vcpu_udata_cb_t cb,
                                          enum qemu_plugin_cb_flags flags, void* userdata);
void qemu_plugin_register_vcpu_syscall_cb(qemu_plugin_id_t id, qemu_plugin_vcpu_syscall_cb_t cb);
void qemu_plugin_register_atexit_cb(qemu_plugin_id_t id, qemu_plugin_udata_cb_t cb, void* userdata);
size_t qemu_plugin_tb_n_insns(const struct qemu_plugin_tb* tb);
struct qemu_plugin_insn* qemu_plugin_tb_get_insn(const struct qemu_plugin_tb* tb, size_t idx);
void qemu_plugin_register_vcpu_mem_cb(struct qemu_plugin_insn* insn, qemu_plugin_vcpu_mem_cb_t cb,
                                      enum qemu_plugin_cb_flags flags, enum qemu_plugin_mem_rw rw, void* userdata);
unsigned int qemu_plugin_mem_size_shift(qemu_plugin_meminfo_t info);
bool qemu_plugin_mem_is_store(qemu_plugin_meminfo_t info);
uint64_t qemu_plugin_tb_vaddr(const struct qemu_plugin_tb* tb);

#define EXPORTED __attribute__((visibility("default")))
EXPORTED int qemu_plugin_version = 1;

/* The marks: ioctl(-1, MARK_..., address). */
enum {
    MARK_BEGIN = 0x51440001,        /* counting starts */
    MARK_PAUSE = 0x51440002,        /* leave out what follows (the page flip) ... */
    MARK_RESUME = 0x51440003,       /* ... up to here */
    MARK_END = 0x51440004,          /* counting stops */
    MARK_FLOAT_ROUTINE = 0x51440005 /* the third argument is the entry of a floating-point routine */
};
enum { IOCTL_ARM = 54, IOCTL_AARCH64 = 29, FLOAT_ROUTINES_MAX = 4096 };

/* What a translated block carries to its callback: its size, its address, and whether it begins a
 * floating-point routine, worked out again whenever the list of routines has grown. */
struct Block {
    uint64_t address;
    uint64_t instructions;
    unsigned listSeen;
    bool floatRoutine;
};

static int64_t ioctlNumber = IOCTL_ARM;
static bool counting;
static bool paused;
static uint64_t instructions;
static uint64_t floatCalls;
static bool countMemory;
static uint64_t bytesLoaded;
static uint64_t bytesStored;
static uint64_t floatRoutines[FLOAT_ROUTINES_MAX];
static unsigned floatRoutineCount;
static char resultPath[4096];

/* Only the main thread's callbacks read or change the counts and the list. */
static void blockRuns(unsigned int vcpu, void* data)
{
    struct Block* block = data;
    if (vcpu != 0 || !counting || paused) {
        return;
    }
    instructions += block->instructions;
    if (block->listSeen != floatRoutineCount) {
        block->listSeen = floatRoutineCount;
        block->floatRoutine = false;
        for (unsigned i = 0; i < floatRoutineCount; ++i) {
            if (floatRoutines[i] == block->address) {
                block->floatRoutine = true;
            }
        }
    }
    if (block->floatRoutine) {
        ++floatCalls;
    }
}

static void memoryAccess(unsigned int vcpu, qemu_plugin_meminfo_t info, uint64_t address, void* data)
{
    (void)address, (void)data;
    if (vcpu != 0 || !counting || paused) {
        return;
    }
    const uint64_t bytes = 1u << qemu_plugin_mem_size_shift(info);
    if (qemu_plugin_mem_is_store(info)) {
        bytesStored += bytes;
    } else {
        bytesLoaded += bytes;
    }
}

static void blockTranslated(qemu_plugin_id_t id, struct qemu_plugin_tb* tb)
{
    (void)id;
    struct Block* block = calloc(1, sizeof *block);
    if (block == NULL) {
        abort();
    }
    block->address = qemu_plugin_tb_vaddr(tb);
    block->instructions = qemu_plugin_tb_n_insns(tb);
    block->listSeen = (unsigned)-1;
    qemu_plugin_register_vcpu_tb_exec_cb(tb, blockRuns, QEMU_PLUGIN_CB_NO_REGS, block);
    if (countMemory) {
        for (size_t i = 0; i < block->instructions; ++i) {
            qemu_plugin_register_vcpu_mem_cb(qemu_plugin_tb_get_insn(tb, i), memoryAccess, QEMU_PLUGIN_CB_NO_REGS,
                                             QEMU_PLUGIN_MEM_RW, NULL);
        }
    }
}

static void systemCall(qemu_plugin_id_t id, unsigned int vcpu, int64_t number, uint64_t a1, uint64_t a2,
                       uint64_t a3, uint64_t a4, uint64_t a5, uint64_t a6, uint64_t a7, uint64_t a8)
{
    (void)id, (void)a4, (void)a5, (void)a6, (void)a7, (void)a8;
    if (vcpu != 0 || number != ioctlNumber || (int32_t)a1 != -1) {
        return;
    }
    switch ((uint32_t)a2) {
    case MARK_BEGIN:
        counting = true;
        paused = false;
        instructions = 0;
        floatCalls = 0;
        bytesLoaded = 0;
        bytesStored = 0;
        break;
    case MARK_PAUSE:
        paused = true;
        break;
    case MARK_RESUME:
        paused = false;
        break;
    case MARK_END:
        counting = false;
        break;
    case MARK_FLOAT_ROUTINE:
        if (floatRoutineCount < FLOAT_ROUTINES_MAX) {
            floatRoutines[floatRoutineCount++] = a3;
        }
        break;
    default:
        break;
    }
}

static void programEnds(qemu_plugin_id_t id, void* data)
{
    (void)id, (void)data;
    FILE* out = fopen(resultPath, "w");
    if (out != NULL) {
        fprintf(out, "instructions %llu\nfloat-calls %llu\n", (unsigned long long)instructions,
                (unsigned long long)floatCalls);
        if (countMemory) {
            fprintf(out, "bytes-loaded %llu\nbytes-stored %llu\n", (unsigned long long)bytesLoaded,
                    (unsigned long long)bytesStored);
        }
        fclose(out);
    }
}

EXPORTED int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t* info, int argc, char** argv)
{
    const bool memoryArgument = argc == 2 && strcmp(argv[1], "memory=on") == 0;
    if (info->system_emulation || (argc != 1 && !memoryArgument) || strncmp(argv[0], "out=", 4) != 0 ||
        strlen(argv[0] + 4) >= sizeof resultPath) {
        fprintf(stderr, "instruction count: usage: -plugin <plugin>,out=<result file>[,memory=on]\n");
        return -1;
    }
    countMemory = memoryArgument;
    strcpy(resultPath, argv[0] + 4);
    ioctlNumber = strcmp(info->target_name, "aarch64") == 0 ? IOCTL_AARCH64 : IOCTL_ARM;
    qemu_plugin_register_vcpu_tb_trans_cb(id, blockTranslated);
    qemu_plugin_register_vcpu_syscall_cb(id, systemCall);
    qemu_plugin_register_atexit_cb(id, programEnds, NULL);
    return 0;
}
